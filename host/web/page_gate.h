#pragma once
// The grown-up gate as a page overlay over the canvas: a grown-up holds its button for 3 s (or
// cancels, or touches outside the panel). Passing it runs within the touch's user activation, so
// the browser lets the page open a new tab.
#include <functional>
#include <string>

namespace host {

void askInPage(const std::string& what, std::function<void()> pass);
// The page's answer to a question (the page calls it through playday_gate_answer).
void answerInPage(int token, bool passed);

}  // namespace host
