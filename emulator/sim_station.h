// Scripted stations on a simulated channel: a beacon, a digipeater, a
// mailbox that answers a few commands (also one that asks for a password
// first), a station that calls in and chats,
// one that sends a file ("#BIN#" handshake or a 7plus part), and one that
// follows a dialogue file and logs what passed, and one that logs the
// unproto frames it hears. Each runs by itself from the
// channel's Service().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "emulator/ax25_link.h"
#include "emulator/sim_channel.h"
#include "emulator/sim_dialogue.h"
#include "emulator/sim_login.h"

namespace qx::emulator {

struct SimStationConfig {
  enum class Role { kBeacon, kDigipeater, kMailbox, kChat, kFile, kSevenPlus, kDialogue, kPwMailbox, kListener };
  Role role = Role::kBeacon;
  Ax25Address call;
  Ax25Address alias;                 // digipeater: a second call it answers to
  Ax25Address destination;           // beacon: where the UI frames go
  std::vector<Ax25Address> path;     // beacon and callers: digipeaters
  std::string target = "*";          // callers: whom to call ("*": the station's TNC)
  int everyMinutes = 10;             // beacon and callers: period (0: once)
  int afterSeconds = 10;             // first run
  std::string text;                  // beacon text, mailbox greeting, chat lines ("|")
  std::string fileName = "TEST.BIN";
  int fileSize = 2048;
  std::string script;                // dialogue: the dialogue file's name
  std::string log;                   // dialogue, listener: the log's name
  std::string key;                   // pwmailbox: the password whose characters are asked for
  std::string loginCommand = "PW";   // pwmailbox
  int missEvery = 0;                 // every Nth frame addressed to the station is not heard (0: none)
  int frackSeconds = 3;              // T1: how long a frame waits for its acknowledgement
  // Dialogue: the steps and the log once the files are open. A dialogue
  // station without steps stays silent.
  std::vector<DialogueStep> dialogue;
  std::function<void(const std::string& line)> writeLog;
  std::function<FileWriter(const std::string& name)> createFile;  // dialogue: downloads
};

class SimStation : public SimNode {
 public:
  SimStation(SimChannel* channel, const SimStationConfig& config);
  ~SimStation() override;
  void Service() override;
  std::int64_t NextDeadlineMs() const override;
  // Bytes waiting in the station's links, sent or not yet.
  std::size_t QueuedBytes() const;

 private:
  struct Session {
    std::unique_ptr<Ax25Link> link;
    std::string line;          // received text being assembled
    int step = 0;              // caller: next line to send / transfer phase
    std::int64_t nextAt = -1;  // caller: when to send the next step
    bool done = false;
    std::optional<PasswordLogin> login;  // pwmailbox
    // file: how much of the file has gone to the link, and the generator
    // that makes the rest of it.
    std::size_t fileSent = 0;
    std::uint32_t fileRandom = 0x1234u;
  };

  void OnFrame(const Bytes& raw);
  void LogUnproto(const Ax25Frame& f);
  void Transmit(const Ax25Frame& f);
  Session* NewSession();
  void OnLine(Session& s, const std::string& line);
  void Say(Session& s, const std::string& text);
  void MailboxCommand(Session& s, const std::string& line);
  void LoginLine(Session& s, const std::string& line);
  bool Mailbox() const;
  void CallerStep(Session& s);
  void StartCall();
  void SendFileData(Session& s);
  void FeedFile(Session& s);
  void SendSevenPlus(Session& s);
  void StartDialogue(std::int64_t now);
  std::string DialogueCall();
  Session* Current();

  SimChannel* channel_;
  SimStationConfig config_;
  LinkParams params_;
  std::unique_ptr<Radio> radio_;
  std::vector<std::unique_ptr<Session>> sessions_;
  std::int64_t nextRun_ = -1;
  std::unique_ptr<DialogueRunner> dialogue_;
  std::uint32_t loginRandom_ = 0;
  std::uint64_t addressed_ = 0;  // frames addressed to this station, for missEvery
};

}  // namespace qx::emulator
