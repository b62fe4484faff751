// What the station's code relies on in each numbered text: how many
// arguments it passes and how wide they get, where the filled text must fit,
// how many answers a question offers and which controls a dialog holds in
// the order the code reads them. Any language file must meet it; the test of
// the English file checks it item by item.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "messages/language_items.h"
#include "messages/text_numbers.h"

namespace qx::text {

// The widest value the station puts into an argument.
namespace width {
inline constexpr std::uint8_t kDigit = 1, kTwo = 2, kThree = 3, kYear = 4, kCount = 5, kTime = 8;
inline constexpr std::uint8_t kCall = 9;        // callsign with SSID
inline constexpr std::uint8_t kRemote = 30;     // remote call with a digipeater path
inline constexpr std::uint8_t kPortName = 10;
inline constexpr std::uint8_t kUserName = 15;
inline constexpr std::uint8_t kPlace = 25;
inline constexpr std::uint8_t kPath = 40;       // a file path as the station shows it
inline constexpr std::uint8_t kLongPath = 70;   // a full path in a question, whose lines end there
inline constexpr std::uint8_t kScriptPath = 50; // a script's path as the script runner cuts it
inline constexpr std::uint8_t kFileName = 12;   // NAME.EXT
inline constexpr std::uint8_t kKey = 20;        // a settings key name
inline constexpr std::uint8_t kStatus = 45;     // a TNC link-status text
inline constexpr std::uint8_t kStateName = 10;  // a link-state name
}  // namespace width

// Where a filled text is shown, as the number of columns it must fit in.
namespace fit {
inline constexpr int kAny = 255;        // a file line or a text the code cuts itself
inline constexpr int kMessageLine = 80; // the bottom row, or a line of a window
inline constexpr int kTitle = 76;       // a window's title between its marks
inline constexpr int kFatal = 60;       // row 24, with the detail appended
inline constexpr int kSpyNote = 70;     // after "sender:"
inline constexpr int kPickerTitle = 56;
inline constexpr int kCentreBar = 70;   // with a counter appended
inline constexpr int kOnAir = 40;       // sent to a caller over the radio
}  // namespace fit

inline constexpr int kMaxArguments = 12;
using Widths = std::array<std::uint8_t, kMaxArguments>;

// The arguments of a filled text: `count` of them, argument k as wide as
// widths[k - 1]. A text may leave arguments out but never names one above
// `count`.
struct Arguments {
  int count = 0;
  Widths widths{};
};

constexpr Arguments Args(std::initializer_list<std::uint8_t> widths) {
  Arguments a;
  for (std::uint8_t w : widths) a.widths[static_cast<std::size_t>(a.count++)] = w;
  return a;
}

struct MessageContract {
  Message number;
  Arguments arguments;
  int fit;
};

struct QuestionContract {
  Question number;
  Arguments arguments;  // for its lines and its title
  int buttons;          // answered buttons, in the order listed with the enum
};

struct FormatContract {
  FormatText number;
  Arguments arguments;
  int fit;
};

inline constexpr int kMaxControls = 16;

// A dialog: the arguments of its title, the kinds of its controls other than
// buttons in the order the code reads them, then its buttons, whose exit
// codes are 9, 10, ... in order. `items` gives the number of items of each
// group in `controls` (0 where any number will do or the code fills it).
struct DialogContract {
  Dialog number;
  Arguments title;
  std::array<ControlKind, kMaxControls> controls{};
  int controlCount = 0;
  std::array<int, kMaxControls> items{};
  int buttons = 0;
};

constexpr DialogContract DialogOf(Dialog n, Arguments title, std::initializer_list<ControlKind> kinds,
                                  std::initializer_list<int> items, int buttons) {
  DialogContract d{n, title, {}, 0, {}, buttons};
  for (ControlKind k : kinds) d.controls[static_cast<std::size_t>(d.controlCount++)] = k;
  int i = 0;
  for (int count : items) d.items[static_cast<std::size_t>(i++)] = count;
  return d;
}

namespace w = width;

// Describe: ContentCode, port, port name, tncChannel, myCall, remoteCall.
inline constexpr std::initializer_list<std::uint8_t> kDescribe = {w::kThree, w::kDigit, w::kPortName,
                                                                  w::kTwo,   w::kCall,  w::kRemote};
// A spy slot's description: slot, callA, callB, port name, h, m, s, day, month, year.
inline constexpr Arguments kSpyDescription =
    Args({w::kTwo, w::kCall, w::kCall, w::kPortName, w::kTwo, w::kTwo, w::kTwo, w::kTwo, w::kTwo, w::kYear});
inline constexpr Arguments kLogStamp =
    Args({w::kThree, w::kUserName, w::kRemote, w::kTwo, w::kTwo, w::kTwo, w::kTwo, w::kYear});
inline constexpr Arguments kNone = Args({});
inline constexpr Arguments kOnePath = Args({w::kPath});
inline constexpr Arguments kOneLongPath = Args({w::kLongPath});
// A script error: the script's NAME.EXT and the line number.
inline constexpr Arguments kScriptLine = Args({w::kFileName, w::kCount});
inline constexpr Arguments kOneCall = Args({w::kCall});

inline constexpr MessageContract kMessages[] = {
    {kMsgTncCommand, kNone, 20},
    {kMsgTncAnswer, kNone, 20},
    {kMsgLogStart, kLogStamp, fit::kAny},
    {kMsgLogEnd, kLogStamp, fit::kAny},
    {kMsgSpyNoteStart, kSpyDescription, fit::kMessageLine},
    {kMsgSpyNoteStop, kSpyDescription, fit::kMessageLine},
    {kMsgSpyConnectRequest, kNone, fit::kSpyNote},
    {kMsgSpyDisconnectRequest, kNone, fit::kSpyNote},
    {kMsgSpyAcknowledge, kNone, fit::kSpyNote},
    {kMsgSpyDisconnectedMode, kNone, fit::kSpyNote},
    {kMsgPickFirstLine, kNone, fit::kTitle},
    {kMsgPickLastLine, kNone, fit::kTitle},
    {kMsgLinesToNotepad, Args({w::kCount, w::kCount, w::kThree}), fit::kMessageLine},
    {kMsgLinesSaved, Args({w::kCount, w::kCount, w::kThree, w::kPath}), fit::kMessageLine},
    {kMsgLinesSavedReceiving, Args({w::kCount, w::kPath, w::kThree}), fit::kMessageLine},
    {kMsgConnecting, Args(kDescribe), fit::kMessageLine},
    {kMsgParameterSend, Args({w::kDigit, w::kPortName, 8}), fit::kMessageLine},
    {kMsgParameterReadBack, kNone, fit::kMessageLine},
    {kMsgParameterCreate, kNone, fit::kMessageLine},
    {kMsgParameterFileTitle, kNone, fit::kMessageLine},
    {kMsgCopySettingsTo, kNone, fit::kPickerTitle},
    {kMsgCopySettingsFrom, kNone, fit::kPickerTitle},
    {kMsgChannelChoice, Args({w::kTwo, w::kTwo, w::kDigit, w::kPortName}), 50},
    {kMsgDisconnecting, Args(kDescribe), fit::kMessageLine},
    {kMsgChannelEntry, Args({w::kThree, w::kDigit, w::kPortName, w::kTwo, w::kCall, w::kRemote, w::kUserName,
                             w::kPlace}),
     70},
    {kMsgHoldCallAgain, Args(kDescribe), fit::kMessageLine},
    {kMsgPathListTitle, kNone, 66},
    {kMsgSpyTimeout, kNone, fit::kMessageLine},
    {kMsgSpyStarted, kSpyDescription, fit::kMessageLine},
    {kMsgSpyStopped, kSpyDescription, fit::kMessageLine},
    {kMsgTrafficHeader, Args({w::kTwo, w::kPortName, w::kCall, w::kRemote, w::kUserName, w::kTime}),
     fit::kMessageLine},
    {kMsgPickFromScrollback, kNone, fit::kTitle},
    {kMsgInputAreaEdit, kNone, fit::kTitle},
    {kMsgNotepadBlockMark, kNone, fit::kTitle},
    {kMsgTrafficConsoleHeader, Args({w::kTime}), fit::kMessageLine},
    {kMsgNotepadSaved, kOnePath, fit::kMessageLine},
    {kMsgNotepadLoaded, kOnePath, fit::kMessageLine},
    {kMsgPickerSaveTitle, kNone, fit::kPickerTitle},
    {kMsgPickerOpenTitle, kNone, fit::kPickerTitle},
    {kMsgPickTransferFile, kNone, fit::kPickerTitle},
    {kMsgNotepadNew, kNone, fit::kMessageLine},
    {kMsgNotepadLongLines, kOnePath, fit::kMessageLine},
    {kMsgPickSendFile, kNone, fit::kPickerTitle},
    {kMsgPickReceiveFile, kNone, fit::kPickerTitle},
    {kMsgNoUserFile, kNone, fit::kMessageLine},
    {kMsgNoUserTemplate, kNone, fit::kMessageLine},
    {kMsgNoFrequencyList, kNone, fit::kMessageLine},
    {kMsgWrongExtension, Args({w::kPath, w::kThree}), fit::kMessageLine},
    {kMsgWrongDirectory, Args({w::kPath, w::kPath}), fit::kAny},
    {kMsgFileRecovered, Args({w::kFileName, w::kFileName}), fit::kMessageLine},
    {kMsgStateRefused, Args({w::kFileName}), fit::kMessageLine},
    {kMsgStationGone, Args(kDescribe), fit::kMessageLine},
    {kMsgStationFound, Args(kDescribe), fit::kMessageLine},
    {kMsgFirstPollDone, kNone, fit::kMessageLine},
    {kMsgSynchronising, Args({w::kPortName}), fit::kCentreBar},
    {kMsgResynchronising, kNone, fit::kCentreBar},
    {kMsgSynchronised, kNone, fit::kCentreBar},
    {kMsgTncRefusesData, Args(kDescribe), fit::kMessageLine},
    {kMsgTncSetUpAgain, Args({w::kPortName}), fit::kMessageLine},
    {kMsgScriptElseOpen, kScriptLine, fit::kOnAir},
    {kMsgScriptIfOpen, kScriptLine, fit::kOnAir},
    {kMsgScriptNoLabel, kScriptLine, fit::kOnAir},
    {kMsgScriptNoRepeat, kScriptLine, fit::kOnAir},
    {kMsgScriptWaitInLoop, kScriptLine, fit::kOnAir},
    {kMsgScriptNoText, kScriptLine, fit::kOnAir},
    // A channel line; the path is the only long part.
    {kMsgScriptMissing, Args({w::kScriptPath}), fit::kMessageLine},
    {kMsgScriptUnreadable, Args({w::kScriptPath}), fit::kMessageLine},
    {kMsgScriptBadMacroChannel, kScriptLine, fit::kOnAir},
    {kMsgScriptBadSendChannel, kScriptLine, fit::kOnAir},
    {kMsgScriptNoOperator, kScriptLine, fit::kOnAir},
    {kMsgScriptTooLong, kScriptLine, fit::kOnAir},
    {kMsgMonitorLogFile, kNone, fit::kPickerTitle},
    {kMsgNoProgramOutput, kNone, fit::kOnAir},
    {kMsgNoSuchProgram, Args({w::kFileName}), fit::kOnAir},
    {kMsgProgramOutputCut, Args({w::kThree}), fit::kOnAir},
    {kMsgProgramStopped, Args({w::kThree}), fit::kOnAir},
    {kMsgNoChannelKey, kNone, fit::kFatal},
    {kMsgCodeTableMissing, kNone, fit::kFatal},
    {kMsgCodeTableShort, kNone, fit::kFatal},
    {kMsgCodeTableEmptyCode, kNone, fit::kFatal},
    {kMsgOutOfHeap, kNone, fit::kFatal},
    {kMsgBadTncType, kNone, fit::kFatal},
    {kMsgNoTncKey, kNone, fit::kFatal},
    {kMsgMissingKey, kNone, fit::kFatal},
    {kMsgSyncFailed, kNone, fit::kFatal},
    {kMsgComPortSilent, kNone, fit::kFatal},
    {kMsgNoEmulatorDriver, kNone, fit::kFatal},
    {kMsgParameterFileMissing, kNone, fit::kFatal},
    {kMsgChannelPortZero, kNone, fit::kFatal},
    {kMsgChannelPortTooHigh, kNone, fit::kFatal},
    {kMsgTooFewTncChannels, kNone, fit::kFatal},
    {kMsgTooManyChannels, kNone, fit::kFatal},
    {kMsgTooManyKeyLines, kNone, fit::kFatal},
    // Appended to 308, which goes to standard error whole.
    {kMsgPortFailure, Args({w::kDigit, w::kPath, 50}), fit::kAny},
    {kMsgNoAnswer, kNone, fit::kFatal},
    {kMsgSyncStopped, kNone, fit::kFatal},
    {kMsgStaleLink, kNone, fit::kFatal},
    {kMsgDeviceLocked, Args({10}), fit::kFatal},
    {kMsgBadBaud, Args({10}), fit::kFatal},
    {kMsgComInUse, Args({w::kDigit}), fit::kFatal},
};

// Buttons: the answers the code reads, in this order.
inline constexpr QuestionContract kQuestions[] = {
    {kQstLinesMenu, kNone, 4},        // to notepad, save lines, save and keep receiving, cancel
    {kQstTimedEntryType, kNone, 4},   // station pair, interval, time of day, cancel
    {kQstClearBuffer, kNone, 2},      // yes, no
    {kQstOverwriteFile, kOneLongPath, 2}, // yes, no
    {kQstSaveNotepad, kNone, 3},      // save, discard, cancel
    {kQstSendNotConnected, Args({w::kTwo}), 1},
    {kQstReceiveNotConnected, Args({w::kTwo}), 1},
    {kQstTransferRunning, kOneLongPath, 2},  // stop it, keep it
    {kQstReadBackParameters, kNone, 2},  // yes, no
    {kQstDeleteFile, kOneLongPath, 2},       // yes, no
    {kQstStopTransfer, kNone, 2},        // yes, no
    {kQstSaveIncomplete, kNone, 2},      // save anyway, cancel
    {kQstLeaveWithNotepad, kOneLongPath, 4}, // save, discard, keep and leave (also Esc), stay
    // Still a sentence around the path (150 and 159), which a long path cuts.
    {kQstCannotOpen, kOnePath, 1},
    {kQstCannotCreate, kOneLongPath, 1},
    {kQstNotepadIncomplete, kOneLongPath, 1},
    {kQstNoPathList, kOneLongPath, 1},
    {kQstReceiveFileExists, kOneLongPath, 3},  // overwrite, append, cancel
    {kQstCannotDelete, kOneLongPath, 1},
    {kQstFileMissing, kOneLongPath, 1},
    {kQstWrongExtension, Args({w::kLongPath, w::kThree}), 1},
    {kQstWrongDirectory, Args({w::kPath, w::kPath}), 1},
    {kQstListFileMissing, Args({w::kFileName}), 1},
    {kQstCannotWriteScript, kOneLongPath, 1},
    {kQstNotepadNotSaved, kOneLongPath, 1},
    {kQstStopSpy, Args({w::kCall, w::kCall}), 2},  // yes, no
    {kQstEditEmptyList, kNone, 1},
    {kQstEditNoSelection, kNone, 1},
    {kQstDeleteEmptyList, kNone, 1},
    {kQstDeleteNoSelection, kNone, 1},
    {kQstUserExists, kOneCall, 1},
    {kQstDeleteUser, kOneCall, 2},  // yes, no
    {kQstUserNotConnected, kNone, 1},
    {kQstNoConnectedChannel, kNone, 1},
    {kQstParameterFileInUse, Args({8, w::kDigit}), 1},  // the file's name, the port
    {kQstSpyPairFollowed, Args({w::kCall, w::kCall, w::kPortName}), 1},
    {kQstCloseMonitorLog, kNone, 2},  // yes, no
    {kQstCommandNotConnected, kNone, 1},
    {kQstNotepadFull, kNone, 1},
    {kQstTimedBadTime, kNone, 1},
    {kQstNotALayout, kOneLongPath, 1},
    {kQstLayoutTooShort, kOneLongPath, 1},
    {kQstLayoutUnreadable, kOneLongPath, 1},
    {kQstLayoutNameTooLong, kOneLongPath, 1},
};

inline constexpr HelpText kHelpTexts[] = {
    kHelpChannel,        kHelpConnectDialog,    kHelpDisconnectDialog, kHelpUserList,        kHelpTransferState,
    kHelpSendFile,       kHelpReceiveFile,      kHelpChannelSettings,  kHelpMessageDialog,   kHelpUserEditor,
    kHelpTimedEntry,     kHelpTimedList,        kHelpSpy,              kHelpHeardList,       kHelpPortBuffer,
    kHelpConsole,        kHelpConsoleConnect,   kHelpNotepad,          kHelpIndex,           kHelpLayoutDialog,
    kHelpParameterDialog, kHelpStationSettings, kHelpFilePicker,       kHelpAudioDialog,     kHelpFrequencyChooser,
    kHelpStationInfo,
};

inline constexpr FormatContract kFormats[] = {
    {kFmtSpare0, kNone, fit::kAny},
    {kFmtSpyPrefixA, kNone, 12},
    {kFmtSpyPrefixB, kNone, 12},
    {kFmtSpyPrefixNote, kNone, 12},
    {kFmtHeardAgain, Args({w::kCall, w::kPortName, w::kDigit}), fit::kMessageLine},
    {kFmtHeardGone, Args({w::kCall, w::kPortName, w::kDigit}), fit::kMessageLine},
    {kFmtHeardNew, Args({w::kCall, w::kPortName, w::kDigit}), fit::kMessageLine},
    // h, m, s, day, month, year, event letter, "call (port)" or "remote (NN)"
    {kFmtHistoryLine, Args({w::kTwo, w::kTwo, w::kTwo, w::kTwo, w::kTwo, w::kYear, w::kDigit, w::kRemote + 5}),
     fit::kMessageLine},
    // slot, callA, callB, port name, minutes quiet, line count; the flags follow
    {kFmtSpyTitle, Args({w::kTwo, w::kCall, w::kCall, w::kPortName, w::kCount, w::kCount}), fit::kTitle - 4},
    {kFmtHeardTitle, Args({w::kCount, w::kCount, w::kCount}), fit::kTitle},
    {kFmtStatus, Args({w::kThree, w::kDigit, w::kPortName, w::kTwo, w::kCall, w::kRemote, w::kStatus}),
     fit::kMessageLine},
    // ContentCode, tncChannel, port, port name, myCall, remoteCall, name, place,
    // line count, "(min)", connect time, state name
    {kFmtChannelTitle, Args({w::kThree, w::kTwo, w::kDigit, w::kPortName, w::kCall, w::kRemote, w::kUserName,
                             w::kPlace, w::kCount, 5, 5, w::kStateName}),
     fit::kTitle},
    {kFmtChannelLink, Args({w::kThree}), 8},
    {kFmtChannelTransfer, Args({4, w::kFileName}), 24},
    {kFmtHeardEntry, kNone, fit::kAny},  // its own fields; checked on its own
    // myCall, unproto path, port, port name, line count; the flags follow
    {kFmtPortTitle, Args({w::kCall, w::kRemote, w::kDigit, w::kPortName, w::kCount}), fit::kTitle - 6},
    {kFmtTimedTitle, Args({w::kCount}), fit::kTitle},
    // line count, file name, line, column; "pos: reg:" and the flags follow
    {kFmtNotepadTitle, Args({w::kCount, w::kPath, w::kCount, w::kThree}), fit::kTitle - 18},
    {kFmtHistoryTitle, Args({w::kCount}), fit::kTitle},
    // myCall, remoteCall, name, place; the marks follow
    {kFmtConsoleTitle, Args({w::kCall, w::kRemote, w::kUserName, w::kPlace}), fit::kTitle - 8},
    // type letter, description, count, channel, name
    {kFmtTimedEntry, Args({w::kDigit, 43, w::kCount, w::kThree, 8}), 74},
    {kFmtTrafficTitle, Args({w::kCount}), fit::kTitle},
};

// The heard-list template's fields 1..A at their widest: year, month, day,
// hour, minute, second, count, call, port number, port name.
inline constexpr std::array<std::uint8_t, 10> kHeardFieldWidths = {4, 2, 2, 2, 2, 2, w::kCount, w::kCall, 1,
                                                                   w::kPortName};

inline constexpr ControlKind kChk = kCheckBoxGroup, kRad = kRadioGroup, kTxt = kTextField, kNum = kNumberField,
                             kLst = kList, kTpl = kTemplateField;

inline constexpr DialogContract kDialogs[] = {
    // compress, node channel, log open, log on connect | myCall, fileDir,
    // commandLead, textDir, resumeScript, flags | packetLength.
    // OK, cancel, help, copy to, copy from.
    DialogOf(kDlgChannelSettings, Args({w::kThree, w::kTwo, w::kDigit, w::kPortName}),
             {kChk, kTxt, kTxt, kTxt, kTxt, kTxt, kTxt, kNum}, {4}, 5),
    // file name | filetype 0..6 | fileactive 0..2. OK, close, pick file, help.
    DialogOf(kDlgTransferState, Args({w::kTwo}), {kTxt, kRad, kRad}, {0, 7, 3}, 4),
    // file name | four kinds of send. Send, cancel, pick file, help.
    DialogOf(kDlgSendFile, Args({w::kTwo}), {kTxt, kRad}, {0, 4}, 4),
    // name, level, comp, place, totalconn, totaltime, OUTtimeout, INtimeout,
    // holdtime, mode, ctext, lasttime, Holdmode 0..3.
    // Store, cancel, help, pick connect text.
    DialogOf(kDlgUserEditor, Args({w::kCall, w::kThree, w::kCall}),
             {kTxt, kTxt, kChk, kTxt, kNum, kNum, kNum, kNum, kNum, kTxt, kTxt, kTxt, kRad},
             {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4}, 4),
    // file name | three kinds of receive. Receive, cancel, pick file, help.
    DialogOf(kDlgReceiveFile, Args({w::kTwo}), {kTxt, kRad}, {0, 3}, 4),
    // heard and paths | connect.lst | typed target. Connect, cancel, help.
    DialogOf(kDlgConnect, Args({w::kDigit, w::kDigit, w::kPortName, w::kTwo, w::kCall}), {kLst, kLst, kTxt}, {}, 3),
    // users | call. Edit, delete, close, help, connect.
    DialogOf(kDlgUserList, kNone, {kLst, kTxt}, {}, 5),
    // channels | texts. Run and close, run, close, help.
    DialogOf(kDlgDisconnect, kNone, {kLst, kLst}, {}, 4),
    DialogOf(kDlgMessage, kNone, {kLst, kLst}, {}, 4),
    // intro, bar style, detect bin, detect 7plus, message line, auto present |
    // screensaver, updateinterval, MsgWait, sysop_timeleave | command lead.
    // OK, cancel, help.
    DialogOf(kDlgStationSettings, kNone, {kChk, kNum, kNum, kNum, kNum, kTxt}, {6}, 3),
    // 13 events | from hour, from minute, to hour, to minute | mode 0..2.
    // OK, cancel, help.
    DialogOf(kDlgAudio, kNone, {kChk, kNum, kNum, kNum, kNum, kRad}, {13, 0, 0, 0, 0, 3}, 3),
    // Timed texts: the entries | the first lines of the selected one's text.
    // Edit, add, delete, close, help.
    DialogOf(kDlgTimedList, kNone, {kLst, kLst}, {}, 5),
    // The entry of each type: its own fields | channel | name. OK, cancel,
    // help, pick the text, test. Pair: first call, second call, content.
    DialogOf(kDlgTimedPair, kNone, {kTxt, kTxt, kTxt, kNum, kTxt}, {}, 5),
    // Interval: minutes, countdown.
    DialogOf(kDlgTimedInterval, kNone, {kNum, kNum, kNum, kTxt}, {}, 5),
    // Time of day: a template of four digits.
    DialogOf(kDlgTimedTime, kNone, {kTpl, kNum, kTxt}, {}, 5),
    // Pick lists of the notepad: each entry's text up to its first 0xB3 is typed.
    DialogOf(kDlgPickKeywords, kNone, {kLst}, {}, 2),
    DialogOf(kDlgPickSetCmd, kNone, {kLst}, {}, 2),
    DialogOf(kDlgPickDateCodes, kNone, {kLst}, {}, 2),
    DialogOf(kDlgPickTextVars, kNone, {kLst}, {}, 2),
    // remote station, own call | direction 0..2. Connect, cancel, help.
    DialogOf(kDlgConsoleConnect, kNone, {kTxt, kTxt, kRad}, {0, 0, 3}, 3),
    // port, port name, start file, stop file | the .PAR files. Send, read
    // back, create, delete, notepad, send all start files, close, help.
    DialogOf(kDlgParameters, Args({w::kDigit, w::kPortName, 8, 8}), {kLst}, {}, 8),
    // port, port name | QRG.LST | a typed name. OK, cancel, help.
    DialogOf(kDlgFrequencyList, Args({w::kDigit, w::kPortName}), {kLst, kTxt}, {}, 3),
    // 53 colour entries | layout name | description.
    // Close, apply (also Enter in the list), help, load, save.
    DialogOf(kDlgLayout, kNone, {kLst, kTxt, kTxt}, {53}, 5),
    // InfName, InfCall, InfPlace, InfLocator, InfBBS, InfFreq, InfAnt,
    // InfTran, InfSys, InfBaddr. OK, cancel, help.
    DialogOf(kDlgStationInfo, kNone, {kTxt, kTxt, kTxt, kTxt, kTxt, kTxt, kTxt, kTxt, kTxt, kTxt}, {}, 3),
    // own call, unproto path | MonRepeat | compress, decode, show raw,
    // MonShowTX. OK, cancel, help.
    DialogOf(kDlgMonitorSettings, Args({w::kDigit, w::kPortName}), {kTxt, kTxt, kNum, kChk}, {0, 0, 0, 4}, 3),
    // heard again, heard first, gone | mheard_time. OK, cancel, help.
    DialogOf(kDlgHeardSettings, kNone, {kChk, kNum}, {3, 0}, 3),
    // first call, second call | pairs heard | write the file, end by itself.
    // Start, cancel, help.
    DialogOf(kDlgSpyStart, Args({w::kTwo}), {kTxt, kTxt, kLst, kChk}, {0, 0, 0, 2}, 3),
    // the watched calls | SpyTimeout. OK, cancel, help.
    DialogOf(kDlgAutoSpy, kNone, {kTxt, kNum}, {}, 3),
};

// Block 98: the file picker's labels, read one after another.
inline constexpr int kPickerLabels = 8;

}  // namespace qx::text
