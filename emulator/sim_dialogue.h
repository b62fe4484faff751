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
//
// The text is everything after the one blank that follows the word or the
// seconds, blanks included; matching is on the received bytes, CR kept,
// case-sensitive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "emulator/ax25_frame.h"
#include "emulator/ax25_link.h"

namespace qx::emulator {

struct DialogueStep {
  enum class Kind { kSend, kSendRaw, kExpect, kNever, kWait, kDisconnect, kConnect };
  Kind kind = Kind::kSend;
  int seconds = 0;   // expect, never, wait
  std::string text;  // send, sendraw: what goes out; expect, never: what is looked for
  int line = 0;      // in the dialogue file; 0 for the call that starts a run
};

// Limits for a file from outside.
constexpr std::size_t kDialogueMaxLines = 10000;
constexpr std::size_t kDialogueMaxLineLength = 1024;
constexpr int kDialogueMaxSeconds = 86400;

// False with "line N: why" in `error` for the first bad line (or a file
// without steps).
bool ParseDialogue(const std::vector<std::string>& lines, std::vector<DialogueStep>* out, std::string* error);

class DialogueRunner {
 public:
  struct Hooks {
    std::function<void(const std::string& bytes)> send;
    // Calls; the call called, or "" when there is nobody to call.
    std::function<std::string()> connect;
    // Asks the link to end; a second and third call press harder.
    std::function<void()> disconnect;
    std::function<void(const std::string& line)> log;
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
  static const Handler kHandlers[];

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
};

}  // namespace qx::emulator
