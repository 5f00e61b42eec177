#pragma once
// Runs the sound tools (speech synthesiser, MIDI renderer, MP3 encoder) as child processes, with
// their arguments passed as they are (no shell), their output kept for the error message.
#include <string>
#include <vector>

namespace assetgen::sound {

// True when the program ran and exited with 0; otherwise `error` names the command and what it said.
bool runProgram(const std::vector<std::string>& argv, std::string& error);

}  // namespace assetgen::sound
