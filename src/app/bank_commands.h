#pragma once

namespace yz {

class Program;

// The commands on the bank as a whole: "显示" / "初始数据" list everything again, and
// "优化数据库" starts the companion tool beside the program without waiting for it.
void connectBankCommands(Program &program);
void optimiseBank(Program &program);

} // namespace yz
