#pragma once

#include <QString>

namespace base {

/// The system settings of this run, with the defaults they have before the
/// settings files are loaded. One field per setting, named as in the files.
struct Impostazioni {
    int SeparatoreMigliaia = 1;  // 0 ".", 1 blank, 2 none
    bool TroncaDecimaliOk = true;
    bool FiltroOrdinamentoOk = true;
    bool MultiutenteOk = false;
    int NumPostazione = 0;
    QString NomePostazione;
};

/// The settings of this run; tests reset them with impostazioni() = {}.
Impostazioni& impostazioni();

}  // namespace base
