#pragma once

// The electronic invoice's phases after creation: the signature and certified-mail settings
// file "arF23Xml.dat", the texts of the sending mail and the record of the transmission.

#include "mail/archivio_fe.h"
#include "platform/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace docprint {

struct ParametriDocumento;

/// The exchange system's published certified-mail address, used while none is set.
inline constexpr char16_t IndirizzoPecSdIPredefinito[] = u"sdi01@pec.fatturapa.it";

/// "arF23Xml.dat", one value a line.
struct ParametriFasiFE {
    bool RadioButton_pgm2 = true;    ///< 1 signature by program
    bool RadioButton_link2 = false;  ///< 2 signature by web site
    bool RadioButton_pgm3 = false;   ///< 3 PEC by mail program
    bool RadioButton_link3 = false;  ///< 4 PEC by web page
    QString Edit_pgm2;               ///< 5 signing program
    QString Edit_link2;              ///< 6 signing web address
    QString Edit_pgm3;               ///< 7 mail program
    QString Edit_link3;              ///< 8 PEC web address
    bool RadioButton_link5 = false;  ///< 9 time stamp by web site
    QString Edit_link5;              ///< 10 time-stamp web address
    QString Edit_MailSDI;            ///< 11 the exchange system's PEC address
    bool RadioButton_Mail3 = true;   ///< 12 PEC by the internal or default mail manager

    bool operator==(const ParametriFasiFE&) const = default;
};

inline constexpr int righeArF23Xml = 12;

/// Reads the lines over p (a missing tail keeps the defaults); the exchange address gets
/// its default when empty.
void LeggiRigheFasiFE(const QStringList& righe, ParametriFasiFE& p);
[[nodiscard]] QStringList RigheFasiFE(const ParametriFasiFE& p);
/// A missing file leaves the defaults; an unreadable one is logged ("CaricaDa >>> ").
platform::Result CaricaParametriFasiFE(const QString& percorso, ParametriFasiFE& p);
/// Written whole ("SalvaIn" on failure).
platform::Result SalvaParametriFasiFE(const QString& percorso, const ParametriFasiFE& p);

[[nodiscard]] bool FirmaConfigurata(const ParametriFasiFE& p);
[[nodiscard]] bool PecConfigurata(const ParametriFasiFE& p);

/// Only http and https addresses are opened from these settings.
[[nodiscard]] bool IndirizzoWebAmmesso(const QString& indirizzo);
/// An existing executable file, started without a shell.
[[nodiscard]] bool ProgrammaAmmesso(const QString& percorso);

/// " N." + number (zero-filled to 4) + series suffix + " Anno " + year + " di " + customer.
[[nodiscard]] QString TestoDocumentoFasi(const QString& numero, const QString& suffisso, int anno,
                                         const QString& cliente);
/// "Invio Fattura Elettronica N. " + number (+ suffix when the number holds no "/") + "-" + year.
[[nodiscard]] QString OggettoPecFE(const QString& numero, const QString& suffisso, int anno);

/// What a type's print parameters say of the copies of its certified mail.
struct CopiePecDocumento {
    bool ccAttivo = false;  ///< the fixed Cc addresses are sent
    QString cc;
    bool ccnAttivo = false;  ///< the fixed Ccn addresses are sent
    QString ccn;
    bool aggiungiCliente = false;  ///< the customer's address goes in Cc
};
[[nodiscard]] CopiePecDocumento CopiePecParametri(const ParametriDocumento& p);

/// The Cc of the sending mail: the parameters' text without blanks, then the customer's
/// address when asked, "," between.
[[nodiscard]] QString CcPecFE(bool ccAttivo, const QString& cc, bool aggiungiCliente,
                              const QString& emailCliente);

/// The chooser's filter ("text|pattern" pairs) for the signed file of an XML named nomeXml.
[[nodiscard]] QString FiltroFileFirmato(const QString& nomeXml);
/// Whether the bytes are a signed document (mail::FileFirmatoFE): a PKCS#7 envelope with its
/// content, an XML signed inside or a signed PDF.
[[nodiscard]] bool FileFirmatoLeggibile(const QByteArray& bytes);

struct EsitoFirmaFE {
    platform::Result esito;
    QString archiviato;  ///< the signed file's path in the year folder
};

/// Records phase 2: the chosen file, when OpenSSL reads it as a signed structure, is copied
/// whole under its bare name into the year folder (made and filled first when missing), and
/// the document's archive record, adapted to the settings as the archive window adapts it,
/// gets phase 2, the date and the file name. A refused or failed copy leaves the record as it
/// was.
EsitoFirmaFE RegistraFirmaFE(const QString& cartellaAnno, const mail::DocumentoFE& d,
                             const QString& fileScelto, const QString& data,
                             const QStringList& cartelleHelp = {});

/// The transmission channel "Posta Elettronica Certificata (PEC)".
inline constexpr int CanalePec = 0;
/// Records phase 3 (sent by PEC, with the date) in the document's archive record in the year
/// folder, made and filled first when missing; the record is adapted to the settings as the
/// archive window adapts it (mail::AggiornaDatiDocumentoFE).
bool RegistraTrasmissioneFE(const QString& cartellaAnno, const mail::DocumentoFE& d,
                            const QString& data, const QStringList& cartelleHelp = {});

}  // namespace docprint
