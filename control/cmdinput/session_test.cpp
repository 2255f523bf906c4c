// A scripted session on standard input, run through a small command loop
// with test handlers in place of the modelling commands: the exact prompts
// and dialogue lines on standard output, and the command log, which fed back
// as a command-input file makes the same handler calls and the same log.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/state.h"
#include "control/cmdinput/test_support.h"

namespace blm {
namespace {

using cmdin_test::CmdInputTest;
using Lines = std::vector<std::string>;

const std::vector<std::string>& kWords = cmdin_test::kCommandWords;

std::string number(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// The command loop with test handlers; every handler call is recorded with
// the values it read.
class Loop {
 public:
  explicit Loop(std::int32_t file_unit) : file_unit_(file_unit) {}

  const Lines& calls() const { return calls_; }

  // Called first by run(), inside the redirection.
  std::function<void()> before_run;

  void run() {
    if (before_run) before_run();
    CMDINI(4);
    for (;;) {
      std::int32_t idx = 0;
      NXTCOM(idx, "#", kWords, 32);
      if (idx == -1) return;
      if (TRMNAT() == 1) continue;
      // PRINT only on request; READ, WRITE, "#" and EXIT never.
      const bool journalled = idx != 15 && idx != 21 && idx != 22 && idx != 31 && idx != 32;
      if (journalled) {
        JOURON();
      } else {
        JOUROF();
      }
      switch (idx) {
        case 1: nodes(); break;
        case 4: elements(); break;
        case 5: define(); break;
        case 23: set(); break;
        case 15: print(); break;
        case 31: DONEXT(file_unit_); break;
        case 32:
          WRILOG();
          JOURON();
          calls_.push_back("EXIT");
          return;
        default: calls_.push_back(kWords[static_cast<std::size_t>(idx - 1)]); break;
      }
      WRILOG();
    }
  }

 private:
  // Node after node until END: the number (or END), then three coordinates.
  void nodes() {
    const std::vector<std::string> end = {"END"};
    for (;;) {
      ALTINT();
      PUTINT(next_node_);
      DEFOFF();
      std::int32_t ialt = 0;
      NXTALT(ialt, 0, "NODE", end, 1);
      if (TRMNAT() == 1 || ialt == 1) return;
      const std::int32_t n = GETINT();
      if (n <= 0) {
        MSGPUT("ILLEGAL NODE NUMBER");
        MSGUSE(-1);
        NEWTRY(1);
        continue;
      }
      float xyz[3] = {0.0f, 0.0f, 0.0f};
      const char* prompts[3] = {"X-COORDINATE", "Y-COORDINATE", "Z-COORDINATE"};
      for (int k = 0; k < 3; ++k) {
        NXTREA(xyz[k], 0.0f, prompts[k]);
        if (TRMNAT() == 1) return;
      }
      calls_.push_back("NODE " + std::to_string(n) + " " + number(xyz[0]) + " " + number(xyz[1]) + " " +
                       number(xyz[2]));
      if (xyz[0] > 5.0f) {
        MSGPUT("NODE $ IS FAR AWAY");
        MSGINT(n);
        MSGUSE(1);
      }
      next_node_ = n + 1;
      CMDEND();
    }
  }

  // Element after element: type (or END), number, two nodes.
  void elements() {
    const std::vector<std::string> types = {"BEAM-(BEAS)", "TRUSS-(TESS)", "END"};
    for (;;) {
      std::int32_t type = 0;
      NXTALT(type, 1, "ELEMENT TYPE", types, 3);
      if (TRMNAT() == 1 || type == 3) return;
      std::string call = "ELEMENT " + std::to_string(type);
      std::int32_t values[3] = {0, 0, 0};
      const char* prompts[3] = {"ELEMENT NUMBER", "NODE 1", "NODE 2"};
      for (int k = 0; k < 3; ++k) {
        if (k > 0) DEFOFF();
        NXTINT(values[k], k == 0 ? next_element_ : 0, prompts[k]);
        if (TRMNAT() == 1) {
          calls_.push_back(call + " ABORTED");
          return;
        }
        call += " " + std::to_string(values[k]);
      }
      calls_.push_back(call);
      next_element_ = values[0] + 1;
      CMDEND();
    }
  }

  void define() {
    const std::vector<std::string> kinds = {"SET", "END"};
    std::int32_t kind = 0;
    NXTALT(kind, 1, "Define", kinds, 2);
    if (TRMNAT() == 1 || kind == 2) return;
    std::string name(8, ' ');
    std::int32_t len = 0;
    NXTTXT(name, len, "", "SET NAME");
    if (TRMNAT() == 1) return;
    calls_.push_back("DEFINE " + std::to_string(kind) + " '" + name + "' " + std::to_string(len));
  }

  void set() {
    const std::vector<std::string> items = {"COMMAND-INPUT-FILE", "COMMAND", "NUMBER OF COMMANDS"};
    std::int32_t item = 0;
    NXTALT(item, 2, "SET", items, 3);
    if (TRMNAT() == 1) return;
    std::string text(12, ' ');
    std::int32_t len = 0;
    NXTTXT(text, len, "MY NAME", "TEXT");
    if (TRMNAT() == 1) return;
    calls_.push_back("SET " + std::to_string(item) + " '" + text + "' " + std::to_string(len));
  }

  void print() {
    const std::vector<std::string> items = {"NODES", "ELEMENTS"};
    std::int32_t item = 0;
    NXTALT(item, 1, "PRINT", items, 2);
    if (TRMNAT() == 1) return;
    calls_.push_back("PRINT " + std::to_string(item));
  }

  std::int32_t file_unit_;
  std::int32_t next_node_ = 1;
  std::int32_t next_element_ = 1;
  Lines calls_;
};

// One exchange: the prompt shown, the line typed, the lines shown after it.
struct Exchange {
  std::string prompt;
  std::string typed;
  Lines shown;
};

const Exchange kSession[] = {
    {" #", "NODE 1 0 0 0; 2 1,,3", {"NODE 1 0.0 0.0 0.0", "2 1.0 0.0 3.0"}},
    {" NODE? ", "-4", {"   ** ILLEGAL NODE NUMBER"}},
    {" NODE? ", "?", {"   GIVE", "       <INTEGER>", "       END"}},
    {" NODE? ", "3 x", {"   ?X?  ILLEGAL <REAL>"}},
    {" X-COORDINATE? /0.0/ ", "7 8 9", {"    * NODE 3 IS FAR AWAY", "3 7.0 8.0 9.0"}},
    {" NODE? ", "END", {"END"}},
    {" #", "% MY COMMENT", {}},
    {" #", "EX", {"    * EXIT command may not be abbreviated", "   ?EX?  ILLEGAL COMMAND"}},
    {" #", "ELEM b-(", {}},
    {" ELEMENT NUMBER? /1/ ", "", {}},
    {" NODE 1? ", "1 ..", {"   END COMMAND", "ELEMENT BEAM-(BEAS) 1 1 .."}},
    {" #", "DEFINE SET 'IT''S A'", {"DEFINE SET 'IT''S A'"}},
    {" #", "DEF ,,", {"DEFINE SET ' '"}},
    {" #", "SET c-i-f", {}},
    {" TEXT? /'MY NAME'/ ", ";", {"SET COMMAND-INPUT-FILE 'MY NAME'"}},
    {" #", "PRINT N", {"PRINT NODES"}},
    {" #", "HELP", {}},
    {" Help? /SUPPORT/ ", "..", {"     END COMMAND", "HELP .."}},
    {" #", "D", {"   ?D?  NOT UNIQUE COMMAND"}},
    {" #", "exit", {"EXIT"}},
};

const Lines kCalls = {
    "NODE 1 0 0 0",
    "NODE 2 1 0 3",
    "NODE 3 7 8 9",
    "ELEMENT 1 1 1 ABORTED",
    "DEFINE 1 'IT'S A  ' 6",
    "DEFINE 1 '        ' 0",
    "SET 1 'MY NAME     ' 7",
    "PRINT 1",
    "EXIT",
};

const Lines kJournal = {
    " NODE 1 0.0 0.0 0.0",
    " 2 1.0 0.0 3.0",
    " 3 7.0 8.0 9.0",
    "%%     * NODE 3 IS FAR AWAY",
    " END",
    " % MY COMMENT",
    " ELEMENT BEAM-(BEAS) 1 1 ..",
    " DEFINE SET 'IT''S A'",
    " DEFINE SET ' '",
    " SET COMMAND-INPUT-FILE 'MY NAME'",
};

Lines split_lines(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class SessionTest : public CmdInputTest {
 protected:
  void SetUp() override {
    CmdInputTest::SetUp();
    // The program's units: terminal input 5, prompts and messages on 6.
    VOKINI(10, 10000000, fio::kStdIn, fio::kStdOut);
    // The file on standard input stands for what a person types.
    cmdin_state().stdin_terminal = 1;
    cmdin_test::window().to_stdout = true;
  }

  // Runs LOOP with standard input read from IN; returns standard output.
  // The run time is reset around it: the log is opened inside.
  std::string run(Loop& loop, const std::string& in, std::string_view log) {
    const std::string out = path("stdout.txt").string();
    {
      const cmdin_test::Redirected redirected(::open(in.c_str(), O_RDONLY), out);
      open_log(log);
      loop.run();
    }
    return cmdin_test::read_file(out);
  }

  // The typed session; returns its standard output.
  std::string typed_session(Loop& loop) {
    Lines typed;
    for (const Exchange& e : kSession) typed.push_back(e.typed);
    cmdin_test::write_lines(path("typed.txt"), typed);
    return run(loop, path("typed.txt").string(), "run.jnl");
  }
};

TEST_F(SessionTest, TypedSessionShowsTheExactDialogue) {
  std::string expected;
  for (const Exchange& e : kSession) {
    expected += e.prompt;
    for (const std::string& line : e.shown) expected += line + "\n";
  }
  Loop loop(kFile);
  EXPECT_EQ(split_lines(typed_session(loop)), split_lines(expected));
  EXPECT_EQ(loop.calls(), kCalls);
  EXPECT_EQ(cmdin_test::read_lines(path("run.jnl")), kJournal);
}

TEST_F(SessionTest, LogFedBackAsCommandFileReplaysTheSameCallsAndLog) {
  Loop typed(kFile);
  typed_session(typed);
  const Lines log = cmdin_test::read_lines(path("run.jnl"));

  // A new run that reads the log as its command-input file, with forced
  // exit so that the end of the file is the EXIT of the typed session.
  SetUp();
  cmdin_test::write_lines(path("first.jnl"), log);
  cmdin_test::write_lines(path("nothing.txt"), {});
  SETINP(kFile, 100000000);
  FRCEXT("ON");
  Loop replay(kFile);
  replay.before_run = [this] { open_script(kFile, "first.jnl", cmdin_test::read_lines(path("first.jnl"))); };
  run(replay, path("nothing.txt").string(), "replay.jnl");

  // PRINT is not journalled, so the replay has no PRINT.
  Lines expected = typed.calls();
  std::erase(expected, "PRINT 1");
  EXPECT_EQ(replay.calls(), expected);
  EXPECT_EQ(cmdin_test::read_lines(path("replay.jnl")), log);
}

}  // namespace
}  // namespace blm
