#pragma once
// The command terminal's response list as the echo of setting exchanges: black
// command lines, green reply lines, always scrolled to the newest line.

#include "link/Communication.h"

class QTextEdit;

namespace tarvix {

class TerminalEchoList : public TerminalEcho {
 public:
  explicit TerminalEchoList(QTextEdit* list) : list_(list) {}
  void AppendLine(const std::string& text, EchoColor color) override;
  void Clear();

 private:
  QTextEdit* list_;
};

}  // namespace tarvix
