// ShowMessage and the hook through which the message display receives it.
#include <deque>
#include <string>
#include <utility>

#include "messages/message_catalog.h"

namespace qx {
namespace {

// As many as the message display itself queues.
constexpr std::size_t kPendingLimit = 20;

struct DisplayHook {
  MessageDisplay display;
  std::deque<std::string> pending;  // shown before a display was installed
};

DisplayHook& Hook() {
  static DisplayHook hook;
  return hook;
}

}  // namespace

void SetMessageDisplay(MessageDisplay display) {
  DisplayHook& hook = Hook();
  hook.display = std::move(display);
  if (!hook.display) return;
  std::deque<std::string> pending;
  pending.swap(hook.pending);
  for (const std::string& text : pending) hook.display(text);
}

void Display(std::string_view text) {
  DisplayHook& hook = Hook();
  if (hook.display) {
    hook.display(text);
    return;
  }
  if (hook.pending.size() >= kPendingLimit) hook.pending.pop_front();
  hook.pending.emplace_back(text);
}

void ShowMessage(int n, std::string_view arguments) { Display(Fill(TheCatalog().MessageText(n), arguments)); }

}  // namespace qx
