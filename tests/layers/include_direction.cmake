# Reads the #include lines of the source folders and fails, naming the file
# and the include, where one reaches the wrong way between the layers.
#
#   cmake -DSOURCE_DIR=<repository> -P include_direction.cmake
#
# Only includes of the repository's own folders count; <vector> or
# <sys/stat.h> are no concern here.

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# The folders with code, lowest first; the last four sit above every layer
# (the core and what tests, fuzzes or measures the program).
set(layered_folders platform toolkit messages settings users compress picker screen emulator tnc channel tools data)
set(top_folders core tests fuzz bench)
set(project_folders ${layered_folders} ${top_folders})

# A folder with a CMakeLists.txt the check does not know would go unchecked.
file(GLOB entries RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
set(unknown "")
foreach(entry ${entries})
  if(IS_DIRECTORY "${SOURCE_DIR}/${entry}" AND EXISTS "${SOURCE_DIR}/${entry}/CMakeLists.txt")
    list(FIND project_folders "${entry}" known)
    if(known EQUAL -1)
      list(APPEND unknown "${entry}")
    endif()
  endif()
endforeach()
if(unknown)
  message(FATAL_ERROR "folders the include check does not know: ${unknown} (add them to its lists)")
endif()

# The rules, three items a row: which files (a regular expression over the
# path from the repository root), which includes they may not have, and why.
# An include pattern that starts with "!" names what is allowed instead:
# every other include of the project's folders breaks the rule.
string(JOIN "|" below_core ${layered_folders})
set(rules
  "^platform/" "!^platform/" "the platform is below everything"
  "^toolkit/" "!^(platform|toolkit)/" "the toolkit builds on the platform only"
  "^(${below_core})/" "^core/" "nothing below the core includes it"
  "^tnc/[^/]+$" "^channel/" "the TNC link is below the channel layer"
  "^tnc/[^/]+$" "^tnc/[^/]+/" "the TNC link is below the station's TNC-side windows"
  "^channel/" "^tnc/[^/]+/" "the channel layer reaches the TNC-side windows through its hook tables")
list(LENGTH rules rule_items)
math(EXPR last_rule "${rule_items} - 3")

string(JOIN "|" folder_alternatives ${project_folders})
set(faults "")
foreach(folder ${layered_folders})
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp"
       "${SOURCE_DIR}/${folder}/*.c")
  foreach(file ${sources})
    file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line ${lines})
      if(NOT line MATCHES "include[ \t]*[\"<]([^\">]+)[\">]")
        continue()
      endif()
      set(included "${CMAKE_MATCH_1}")
      if(NOT included MATCHES "^(${folder_alternatives})/")
        continue()
      endif()
      foreach(r RANGE 0 ${last_rule} 3)
        math(EXPR p "${r} + 1")
        math(EXPR w "${r} + 2")
        list(GET rules ${r} scope)
        list(GET rules ${p} pattern)
        list(GET rules ${w} why)
        if(NOT file MATCHES "${scope}")
          continue()
        endif()
        set(broken FALSE)
        if(pattern MATCHES "^!(.*)")
          if(NOT included MATCHES "${CMAKE_MATCH_1}")
            set(broken TRUE)
          endif()
        elseif(included MATCHES "${pattern}")
          set(broken TRUE)
        endif()
        if(broken)
          string(APPEND faults "  ${file}: #include \"${included}\" (${why})\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "includes that go the wrong way:\n${faults}")
endif()
message(STATUS "every include goes the right way")
