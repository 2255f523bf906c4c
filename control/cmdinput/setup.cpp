// Set-up and identification of the command-input library.
#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/input_seam.h"
#include "control/cmdinput/state.h"
#include "runtime/util/seam.h"

namespace blm {

void VOKINI(std::int32_t ntry, std::int32_t nmax, std::int32_t iunit, std::int32_t ounit) {
  CmdInputState& s = cmdin_state();
  s = CmdInputState{};
  s.ABTLIN = '$';
  s.ABTCMD = "..";
  s.ENDCHR = ';';
  TXTCAS("UPPER");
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
  HLPINS("SUPPORT", HLPSUP, status);
  HLPINS("GENERAL-SYNTAX", HLPSYN, status);
  HLPINS("SPECIAL-KEYS", HLPKEY, status);
  HLPINS("STATUS-LIST", HLPSTA, status);
}

void VOKIDN(std::string& tag, std::string& descr, std::string& version, std::string& field4,
            std::string& field5, std::string& date) {
  tag = fit("VOKEIN", tag.size());
  descr = fit("ORUS Command Input Library", descr.size());
  version = fit("7.1-02", version.size());
  field4 = fit(" ", field4.size());
  field5 = fit(" ", field5.size());
  date = fit(" 2-DEC-2005", date.size());
}

}  // namespace blm
