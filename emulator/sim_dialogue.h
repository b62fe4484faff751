// A dialogue a simulated caller follows through a station's command
// interface: the steps of a dialogue file, and the runner that plays them
// over one link at a time and logs every check as soon as it is decided.
//
//   # comment
//   send NAME Anna        the text and CR
//   sendraw HE            the text alone (a line may come in two frames)
//   expect 10 Welcome     within 10 s the text received since the last
//                         match of an expect contains "Welcome"
//   never 5 *** Cannot    for 5 s that text does not contain it
//   wait 3
//   disconnect            ends the link and waits until it is down
//   connect               calls again
//   upload 30 UP.BIN crc as X.BIN   offers UP.BIN under the name X.BIN with
//                         a "#BIN#" header (here the form with a CRC) and
//                         sends it after "#OK#"
//   refused 30 UP.BIN as ../X.BIN   the same header must get "#NO#" or
//                         "#ABORT#"
//   download 60 OUT.BIN   takes the station's "#BIN#" header, answers
//                         "#OK#" and writes the bytes to OUT.BIN
//
// The text is everything after the one blank that follows the word or the
// seconds, blanks included; matching is on the received bytes, CR kept,
// case-sensitive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "emulator/ax25_frame.h"
#include "emulator/ax25_link.h"

namespace qx::emulator {

struct DialogueStep {
  enum class Kind { kSend, kSendRaw, kExpect, kNever, kWait, kDisconnect, kConnect, kUpload, kRefused, kDownload };
  Kind kind = Kind::kSend;
  int seconds = 0;   // expect, never, wait, and the transfers
  std::string text;  // send, sendraw: what goes out; expect, never: what is looked for
  int line = 0;      // in the dialogue file; 0 for the call that starts a run
  // Transfers: a file beside the dialogue file.
  std::string file;
  std::string as;    // upload, refused: the name in the header instead of `file`
  bool crc = false;  // upload, refused: the header form with a CRC
  // Upload, refused: the file's bytes, read with the dialogue file.
  std::shared_ptr<const std::string> data;
};

// Limits for a file from outside.
constexpr std::size_t kDialogueMaxLines = 10000;
constexpr std::size_t kDialogueMaxLineLength = 1024;
constexpr int kDialogueMaxSeconds = 86400;
constexpr std::size_t kUploadMaxBytes = 1024 * 1024;
// A larger header is answered "#NO#": the download fails.
constexpr std::uint64_t kDownloadMaxBytes = 4 * 1024 * 1024;

// A file named in a station or dialogue file: a plain name, never a path.
bool PlainFileName(const std::string& name);

// False with "line N: why" in `error` for the first bad line (or a file
// without steps).
bool ParseDialogue(const std::vector<std::string>& lines, std::vector<DialogueStep>* out, std::string* error);

// Writes the next bytes of a file; false when it cannot.
using FileWriter = std::function<bool(const std::string& bytes)>;

class DialogueRunner {
 public:
  struct Hooks {
    std::function<void(const std::string& bytes)> send;
    // Calls; the call called, or "" when there is nobody to call.
    std::function<std::string()> connect;
    // Asks the link to end; a second and third call press harder.
    std::function<void()> disconnect;
    std::function<void(const std::string& line)> log;
    // A download's file, created empty; an empty writer when it cannot be.
    std::function<FileWriter(const std::string& name)> create;
  };

  // Received text kept for matching; older text is dropped.
  static constexpr std::size_t kKeep = 64 * 1024;

  DialogueRunner(std::vector<DialogueStep> steps, Hooks hooks);

  // A run: the call, then the steps, then "done passed=N failed=M".
  void Start(std::int64_t now);
  bool Active() const { return active_; }
  // Ends a run that is still going with a failure (the station goes away).
  void Stop();

  // What the link reports. Only state changes here; Run() acts on it, so a
  // hook never re-enters the station from inside its link.
  void Received(const Bytes& data);
  void Connected();
  void Down(LinkEvent event);

  // Plays steps until one has to wait for time or the link.
  void Run(std::int64_t now);
  std::int64_t NextDeadlineMs() const { return active_ ? deadline_ : -1; }

 private:
  enum class Link { kDown, kCalling, kUp, kEnding };
  using Handler = bool (DialogueRunner::*)(const DialogueStep&, std::int64_t);

  bool Send(const DialogueStep& step, std::int64_t now);
  bool Expect(const DialogueStep& step, std::int64_t now);
  bool Never(const DialogueStep& step, std::int64_t now);
  bool Wait(const DialogueStep& step, std::int64_t now);
  bool Disconnect(const DialogueStep& step, std::int64_t now);
  bool Connect(const DialogueStep& step, std::int64_t now);
  bool Upload(const DialogueStep& step, std::int64_t now);
  bool Download(const DialogueStep& step, std::int64_t now);
  static const Handler kHandlers[];

  enum class Header { kNone, kBad, kTooLarge, kFound };
  const char* TakeAnswer();
  Header TakeHeader(std::string* line);
  bool WriteIncoming(const std::string& what);

  bool Begin();
  bool NotConnected(const DialogueStep& step, const std::string& what);
  void Ending(std::int64_t now);
  void Finish();
  void Pass(const std::string& what);
  void Fail(const std::string& what);
  void Log(const std::string& line);
  std::string Got() const;

  std::vector<DialogueStep> steps_;  // steps_[0] is the call
  Hooks hooks_;
  bool active_ = false;
  std::size_t index_ = 0;
  int passed_ = 0;
  int failed_ = 0;
  std::string received_;

  Link link_ = Link::kDown;
  bool dropped_ = false;  // down without being asked to, or the call failed
  bool orderly_ = false;  // the last end was a disconnect, not a failure
  bool reported_ = false;  // the drop is logged already (a failed call)
  std::string downWhy_ = "not connected";
  std::string peer_;

  // The step under way.
  bool begun_ = false;
  bool upAtBegin_ = false;
  bool dialed_ = false;
  std::int64_t deadline_ = -1;

  // Upload, refused: the answer is looked for in received_ from here on.
  std::size_t mark_ = 0;
  // The download under way. Received() hands its bytes over, Run() writes them.
  struct Incoming {
    FileWriter write;
    bool started = false;  // the header is answered
    bool writeFailed = false;
    std::uint64_t size = 0;
    std::uint64_t got = 0;
    std::uint64_t toCome = 0;  // not yet in `bytes`
    std::uint16_t crc = 0;
    std::uint16_t headerCrc = 0;
    std::string name;
    std::string bytes;
  };
  Incoming in_;
};

}  // namespace qx::emulator
