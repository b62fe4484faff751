// TNC parameter files are the operator's own or come with a download: any
// bytes must send exactly their parameter lines, and the read-back must
// rewrite the file with every other line kept as it was.
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/support/temp_drive.h"
#include "platform/cp437.h"
#include "tnc/host_mode.h"
#include "tnc/parameter_files.h"
#include "tnc/port_record.h"

namespace {

// The TNC's value of a parameter: its name backwards, so that every line
// gets a value of its own (and a long one is cut).
std::string ValueOf(const std::string& command) {
  std::string value(command.rbegin(), command.rend());
  for (char& c : value)
    if (c == '\0') c = '0';
  return value;
}

// A TNC that answers every command frame with a text answer.
class AnsweringDriver : public qx::tnc::TfpcxDriver {
 public:
  bool Status() override { return !input_.empty(); }
  std::uint8_t Read() override {
    if (input_.empty()) return 0;
    const std::uint8_t b = input_.front();
    input_.pop_front();
    return b;
  }
  void Write(std::uint8_t b) override {
    frame_.push_back(static_cast<char>(b));
    if (frame_.size() < 3 || frame_.size() < 3u + static_cast<std::uint8_t>(frame_[2]) + 1u) return;
    const std::string command = frame_.substr(3);
    if (frame_[1] != 1) std::abort();  // only commands are sent
    commands.push_back(command);
    input_.push_back(static_cast<std::uint8_t>(frame_[0]));
    input_.push_back(qx::tnc::kAnswerText);
    for (char c : ValueOf(command)) input_.push_back(static_cast<std::uint8_t>(c));
    input_.push_back(0);
    frame_.clear();
  }

  std::vector<std::string> commands;

 private:
  std::string frame_;
  std::deque<std::uint8_t> input_;
};

bool IsParameterLine(const std::string& line) { return !line.empty() && line[0] != '#'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qx::fuzzing::PutFile("QX/FUZZ.PAR", data, size);
  const std::vector<std::string> lines = qx::fuzzing::ReadLines("C:\\QX\\FUZZ.PAR", 255);
  auto owned = std::make_unique<AnsweringDriver>();
  AnsweringDriver* driver = owned.get();
  qx::tnc::TfpcxPort port(std::move(owned));

  std::vector<std::string> expectSent;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (!IsParameterLine(lines[i])) continue;
    std::string command = lines[i];
    if (const std::size_t eq = command.find('='); eq != std::string::npos) command.erase(eq, 1);
    if (!command.empty()) expectSent.push_back(command);
  }
  if (qx::tnc::ParameterFileSend("C:\\QX", "FUZZ", 0, port) != !lines.empty()) std::abort();
  if (driver->commands != expectSent) std::abort();

  std::vector<std::string> expectBack = lines;
  for (std::size_t i = 1; i < expectBack.size(); ++i) {
    std::string& line = expectBack[i];
    const std::size_t eq = line.find('=');
    if (!IsParameterLine(line) || eq == std::string::npos || eq == 0) continue;
    const std::string command = line.substr(0, eq);
    line = qx::cp437::Cut(command + "=" + qx::cp437::Cut(ValueOf(command), 255), 255);
  }
  if (qx::tnc::ParameterFileReadBack("C:\\QX", "FUZZ", 0, port) != !lines.empty()) std::abort();
  if (lines.empty()) return 0;
  std::string expectText;
  for (const std::string& line : expectBack) expectText += line + "\r\n";
  if (qx::fuzzing::GetFile("QX/FUZZ.PAR") != expectText) std::abort();
  return 0;
}
