// The numbered texts of the language file that the station asks for, by
// kind. The code names a text through these enumerators only, so that the
// English file and its test (tests/language) can check each one.
#pragma once

namespace qx::text {

// Message n: a one-line template (MessageCatalog::MessageText, ShowMessage).
enum Message : int {
  kMsgTncCommand = 1,         // prefix of a TNC command typed in a window
  kMsgTncAnswer = 2,          // prefix of the TNC's answer to it
  kMsgLogStart = 3,           // connection log opened
  kMsgLogEnd = 4,             // connection log closed
  kMsgSpyNoteStart = 5,       // spy window note: slot started
  kMsgSpyNoteStop = 6,        // spy window note: slot stopped
  kMsgSpyConnectRequest = 7,  // spy: "sender:" + this on SABM
  kMsgSpyDisconnectRequest = 8,
  kMsgSpyAcknowledge = 9,     // UA
  kMsgSpyDisconnectedMode = 10,  // DM
  kMsgPickFirstLine = 11,     // hint while picking the first line
  kMsgPickLastLine = 12,      // hint while picking the last line
  kMsgLinesToNotepad = 13,
  kMsgLinesSaved = 14,
  kMsgLinesSavedReceiving = 15,
  kMsgConnecting = 16,
  kMsgParameterSend = 18,
  kMsgParameterReadBack = 19,
  kMsgParameterCreate = 20,
  kMsgParameterFileTitle = 21,  // first line of a created .PAR file
  kMsgCopySettingsTo = 22,      // choice list titles
  kMsgCopySettingsFrom = 23,
  kMsgChannelChoice = 24,       // one entry of that choice list
  kMsgDisconnecting = 25,
  kMsgChannelEntry = 26,        // entry of the disconnect / message dialogs
  kMsgHoldCallAgain = 27,
  kMsgPathListTitle = 28,
  kMsgSpyTimeout = 29,
  kMsgSpyStarted = 30,
  kMsgSpyStopped = 31,
  kMsgTrafficHeader = 32,
  kMsgPickFromScrollback = 33,
  kMsgInputAreaEdit = 34,
  kMsgNotepadBlockMark = 35,
  kMsgTrafficConsoleHeader = 36,
  kMsgNotepadSaved = 100,
  kMsgNotepadLoaded = 101,
  kMsgPickerSaveTitle = 102,
  kMsgPickerOpenTitle = 103,
  kMsgPickTransferFile = 104,
  kMsgNotepadNew = 105,
  kMsgNotepadLongLines = 245,  // a loaded file has lines over 255 characters
  kMsgPickSendFile = 106,
  kMsgPickReceiveFile = 107,
  kMsgNoUserFile = 150,
  kMsgNoUserTemplate = 151,
  kMsgNoFrequencyList = 152,
  kMsgWrongExtension = 158,
  kMsgWrongDirectory = 159,
  kMsgFileRecovered = 160,      // start-up: a damaged file came back from a copy
  kMsgStateRefused = 440,       // start-up: a damaged state file with no whole copy
  kMsgStationGone = 202,
  kMsgStationFound = 203,
  kMsgFirstPollDone = 204,
  kMsgSynchronising = 205,
  kMsgResynchronising = 206,
  kMsgSynchronised = 207,
  kMsgTncRefusesData = 208,
  kMsgTncSetUpAgain = 209,    // a TNC found again by the resynchronisation
  // On air, to the script's channel: the script file and the line number.
  kMsgScriptElseOpen = 220,      // &ELSE without &ENDIF
  kMsgScriptIfOpen = 221,        // &IF without &ELSE or &ENDIF
  kMsgScriptNoLabel = 222,
  kMsgScriptNoRepeat = 224,      // &ENDREP without &REPEAT
  kMsgScriptWaitInLoop = 225,    // &INPUT or &WAITPW inside a loop
  kMsgScriptNoText = 226,        // &SHOW or LEVEL text not found
  kMsgScriptMissing = 227,       // on air, with the script's path
  kMsgScriptUnreadable = 228,    // on air, with the script's path
  kMsgScriptBadMacroChannel = 229,
  kMsgScriptBadSendChannel = 230,
  kMsgScriptNoOperator = 232,    // &IF condition without an operator
  kMsgScriptTooLong = 233,       // stopped after its step budget
  kMsgMonitorLogFile = 240,      // picker title of the monitor log (Alt-Q)
  kMsgNoProgramOutput = 231,  // on air
  kMsgNoSuchProgram = 234,     // on air: &EXEC of a program not in the program folder
  kMsgProgramOutputCut = 235,  // on air: the cap in kB
  kMsgProgramStopped = 236,    // on air: the watchdog's limit in seconds
  // Fatal start-up errors; the code appends its detail to the text.
  kMsgNoChannelKey = 300,
  kMsgCodeTableMissing = 301,
  kMsgCodeTableShort = 302,
  kMsgCodeTableEmptyCode = 303,
  kMsgOutOfHeap = 304,
  kMsgBadTncType = 305,
  kMsgNoTncKey = 306,
  kMsgMissingKey = 307,
  kMsgSyncFailed = 308,
  kMsgComPortSilent = 309,
  kMsgNoEmulatorDriver = 310,
  kMsgParameterFileMissing = 311,
  kMsgChannelPortZero = 312,
  kMsgChannelPortTooHigh = 313,
  kMsgTooFewTncChannels = 314,
  kMsgTooManyChannels = 315,
  kMsgTooManyKeyLines = 316,
  // Why a port cannot be used: the detail of 308.
  kMsgPortFailure = 320,      // port number, device, reason
  kMsgNoAnswer = 321,
  kMsgSyncStopped = 322,      // Esc, Alt-X or a stop signal
  kMsgStaleLink = 323,        // a link whose emulator has ended
  kMsgDeviceLocked = 324,     // the process holding the device's lock file
  kMsgBadBaud = 325,          // a rate the line cannot run at
  kMsgComInUse = 326,         // a second port on the same COM number
};

// Question n: a message box; its buttons answer 9, 10, ... in order.
enum Question : int {
  kQstLinesMenu = 1,
  kQstTimedEntryType = 2,
  kQstClearBuffer = 3,
  kQstOverwriteFile = 100,
  kQstSaveNotepad = 101,
  kQstSendNotConnected = 102,
  kQstReceiveNotConnected = 103,
  kQstTransferRunning = 104,
  kQstReadBackParameters = 105,
  kQstDeleteFile = 106,
  kQstStopTransfer = 107,
  kQstSaveIncomplete = 108,
  kQstLeaveWithNotepad = 109,
  kQstCannotOpen = 150,
  kQstCannotCreate = 151,
  kQstNotepadIncomplete = 152,
  kQstNoPathList = 153,
  kQstReceiveFileExists = 155,
  kQstCannotDelete = 156,
  kQstFileMissing = 157,
  kQstWrongExtension = 158,
  kQstWrongDirectory = 159,
  kQstListFileMissing = 160,
  kQstCannotWriteScript = 161,
  kQstNotepadNotSaved = 162,
  kQstStopSpy = 201,
  kQstEditEmptyList = 202,
  kQstEditNoSelection = 203,
  kQstDeleteEmptyList = 204,
  kQstDeleteNoSelection = 205,
  kQstUserExists = 206,
  kQstDeleteUser = 207,
  kQstUserNotConnected = 208,
  kQstNoConnectedChannel = 209,
  kQstParameterFileInUse = 460,  // delete refused: a port starts or stops with it
  kQstSpyPairFollowed = 210,
  kQstCloseMonitorLog = 211,
  kQstCommandNotConnected = 212,
  kQstNotepadFull = 213,
  kQstTimedBadTime = 214,     // a time of day that is no HHMM
  // A layout file the layout dialog opened but cannot load: why.
  kQstNotALayout = 241,        // it does not begin with the blank of a layout
  kQstLayoutTooShort = 242,    // fewer bytes than a layout has
  kQstLayoutUnreadable = 243,  // a read error before its end
  kQstLayoutNameTooLong = 244, // a file name longer than a layout name
};

// Answers the code reads (exit codes of the question's buttons).
enum Answer : int {
  kAnswerFirst = 9,   // Yes, wherever a box asks yes or no
  kAnswerSecond = 10,
  kAnswerThird = 11,
  kAnswerFourth = 12,
};

// Help text n: a text block shown in the help window.
enum HelpText : int {
  kHelpChannel = 1,
  kHelpConnectDialog = 2,
  kHelpDisconnectDialog = 3,
  kHelpUserList = 4,
  kHelpTransferState = 5,
  kHelpSendFile = 6,
  kHelpReceiveFile = 7,
  kHelpChannelSettings = 8,
  kHelpMessageDialog = 9,
  kHelpUserEditor = 10,
  kHelpTimedEntry = 30,
  kHelpTimedList = 31,
  kHelpSpy = 40,
  kHelpHeardList = 50,
  kHelpPortBuffer = 60,
  kHelpConsole = 75,
  kHelpConsoleConnect = 76,
  kHelpNotepad = 85,
  kHelpIndex = 100,  // reached through the links of the others
  kHelpLayoutDialog = 101,
  kHelpParameterDialog = 102,
  kHelpStationSettings = 104,
  kHelpFilePicker = 105,
  kHelpAudioDialog = 106,
  kHelpFrequencyChooser = 107,
  kHelpStationInfo = 150,
};

// Text blocks read line by line.
enum TextBlock : int {
  kBlockPickerLabels = 98,
  kBlockFixed = 99,
};

// Dialog n: a dialog layout; controls are read by their place in order.
enum Dialog : int {
  kDlgChannelSettings = 2,
  kDlgTransferState = 3,
  kDlgSendFile = 4,
  kDlgUserEditor = 5,
  kDlgReceiveFile = 7,
  kDlgConnect = 8,
  kDlgUserList = 9,
  kDlgDisconnect = 13,
  kDlgMessage = 14,
  kDlgStationSettings = 17,
  kDlgAudio = 20,
  kDlgTimedPair = 30,       // timed text entries by type
  kDlgTimedList = 31,       // Enter on the timed-text list
  kDlgTimedInterval = 32,
  kDlgTimedTime = 33,
  kDlgPickKeywords = 35,   // notepad pick lists: Alt-C
  kDlgPickSetCmd = 36,     // Alt-B
  kDlgPickDateCodes = 37,  // Alt-D
  kDlgPickTextVars = 38,   // Alt-V
  kDlgLayout = 40,
  kDlgStationInfo = 42,
  kDlgMonitorSettings = 44,  // Alt-O on a port buffer
  kDlgHeardSettings = 45,    // Alt-O on the heard list
  kDlgSpyStart = 50,         // Enter on a spy slot
  kDlgAutoSpy = 51,          // Alt-O on a spy slot
  kDlgConsoleConnect = 75,   // Alt-C on the console
  kDlgParameters = 94,       // Alt-P on a channel
  kDlgFrequencyList = 95,    // Alt-Q on a channel
};

// Format text n of block 99 (MessageCatalog::FormatText, filled with Fill).
// 0, 18 and 21 are spare. 10 and 14 are this station's own choice for the
// two templates that have no number of their own.
enum FormatText : int {
  kFmtSpare0 = 0,
  kFmtSpyPrefixA = 1,  // spy file prefix of a line sent by the first call
  kFmtSpyPrefixB = 2,  // ... by the second call
  kFmtSpyPrefixNote = 3,
  kFmtHeardAgain = 4,
  kFmtHeardGone = 5,
  kFmtHeardNew = 6,
  kFmtHistoryLine = 7,
  kFmtSpyTitle = 8,
  kFmtHeardTitle = 9,
  kFmtStatus = 10,     // ShowStatus: Describe, then the status text
  kFmtChannelTitle = 11,
  kFmtChannelLink = 12,
  kFmtChannelTransfer = 13,
  kFmtHeardEntry = 14, // heard-list line, fields 1..A (not Fill)
  kFmtPortTitle = 15,
  kFmtTimedTitle = 16,
  kFmtNotepadTitle = 17,
  kFmtHistoryTitle = 18,  // the history log window: line count
  kFmtConsoleTitle = 19,
  kFmtTimedEntry = 20,
  kFmtTrafficTitle = 21,  // the traffic log window: line count
};

// Fixed texts of block 99 (MessageCatalog::FixedText). The channel log
// writes 1..3 in front of received, sent and status lines.
enum FixedText : int {
  kFixedLogReceived = 1,
  kFixedLogSent = 2,
  kFixedLogStatus = 3,
  kFixedSpare4 = 4,
  kFixedSpare5 = 5,
  kFixedPopupTitle = 6,
};

}  // namespace qx::text
