// Set-up and identification of the command-input library.
#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/input_seam.h"
#include "control/cmdinput/state.h"
#include "platform/fio/fio.h"
#include "runtime/util/seam.h"
#include "runtime/util/util.h"

namespace blm {

// Replaces the whole state block first, so nothing set earlier survives; settings such as
// stdin_terminal must be made after this call, as SessionTest::SetUp does.
void VOKINI(std::int32_t ntry, std::int32_t nmax, std::int32_t iunit, std::int32_t ounit) {
  CmdInputState& s = cmdin_state();
  s = CmdInputState{};
  // Has to follow the reset above, which would put the flag back to false.
  s.terminal_at_setup = fio::console_is_interactive();
  s.ABTLIN = '$';
  s.ABTCMD = "..";
  s.ENDCHR = ';';
  TXTCAS("UPPER");
  // Held as a float: 10000000 is exact, but above 16777216 (2^24) not every integer can be
  // represented.
  s.MAXINT = static_cast<float>(nmax);
  s.MAXTRY = ntry;
  s.TRMUNI = iunit;
  input_seam().PMNUNI(iunit);
  s.OUTUNI = ounit;
  INPTRM();
  LOGOFF();
  DEFON();
  INTOFF();
  REAOFF();
  TXTOFF();
  s.LOGLEN = 0;
  s.TOKBEG = 0;
  s.PUTFLG = 0;
  s.TRYOK = 0;
  s.INPEND = 0;
  s.NQUEUE = 0;
  s.CMDSTA = 2;
  s.TOKEND = -1;
  s.TRMCAL = 1;
  s.CMDOK = 1;
  s.MQUEUE = kQueueLen;
  s.PRMECH = 1;
  s.DEFTXT = std::string(256, ' ');
  s.HLPCNT = 0;

  // The message router journals message lines through this library.
  ControlSeam hooks;
  hooks.LogMsgLine = LogMsgLine;
  install_control_seam(hooks);
  install_abort_key_handler();

  std::int32_t status = 0;
  // SUPPORT goes in first: the reset left HLPLST at 1, so the first HELP prompt offers it as the
  // default, "Help? /SUPPORT/".
  HLPINS("SUPPORT", HLPSUP, status);
  HLPINS("GENERAL-SYNTAX", HLPSYN, status);
  HLPINS("SPECIAL-KEYS", HLPKEY, status);
  HLPINS("STATUS-LIST", HLPSTA, status);
}

void VOKIDN(std::string& tag, std::string& descr, std::string& version,
            std::string& field4, std::string& field5, std::string& date) {
  // The texts stand in the order of the output arguments; field4 and field5 are blank.
  fill_identification({"VOKEIN", "ORUS Command Input Library", "7.1-02", " ", " ", " 2-DEC-2005"},
                      tag, descr, version, field4, field5, date);
}

}  // namespace blm
