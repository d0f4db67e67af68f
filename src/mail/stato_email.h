#pragma once

// What the e-mail dialog keeps between openings.

#include "mail/dati_email.h"

#include <QString>

namespace mail {

struct StatoEmail {
    /// Year of the send history the dialog showed last; each opening starts on the working year.
    int AnnoInviiPosta = 0;
    /// The shared sent-result of the last dialog.
    bool EmailInviata = false;
    /// Cc, Ccn, their flags and the rapid-keys text of the last saved-mail file read.
    QString CcLetto;
    bool CcLettoOk = false;
    QString CcnLetto;
    bool CcnLettoOk = false;
    QString TastiRapidiLetti;
    /// The last file added with "Aggiungi" in this run.
    QString UltimoAllegato;
};
StatoEmail& statoEmail();

}  // namespace mail
