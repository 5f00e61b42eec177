#include "host/web/page_gate.h"

#include <emscripten.h>

#include <map>

#include "engine/core/log.h"
#include "host/parental_gate.h"

EM_JS(void, pagegate_show, (int token, const char* what, double holdSeconds), {
  Module.playdayGate.ask(token, UTF8ToString(what), holdSeconds);
});

namespace host {

namespace {
// The gates asked and not answered yet, by token (a new question replaces the open one).
std::map<int, std::function<void()>> gPending;
int gNextToken = 1;
}  // namespace

void askInPage(const std::string& what, std::function<void()> pass) {
  gPending.clear();
  const int token = gNextToken++;
  gPending[token] = std::move(pass);
  pagegate_show(token, what.c_str(), ParentalGate::kHoldSeconds);
}

void answerInPage(int token, bool passed) {
  auto it = gPending.find(token);
  if (it == gPending.end()) return;
  std::function<void()> pass = std::move(it->second);
  gPending.erase(it);
  eng::logInfo("host: grown-up gate %s", passed ? "passed" : "cancelled");
  if (passed && pass) pass();
}

}  // namespace host

// The page's answer: passed (1) or cancelled (0).
extern "C" EMSCRIPTEN_KEEPALIVE void playday_gate_answer(int token, int passed) { host::answerInPage(token, passed != 0); }
