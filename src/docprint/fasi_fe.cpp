/*
 * Keeps the twelve-line phase settings of the electronic invoice and records the invoice's later
 * phases. LeggiRigheFasiFE and RigheFasiFE map the settings to and from lines in one fixed order,
 * and CaricaParametriFasiFE and SalvaParametriFasiFE pass those lines through the text-file
 * helpers. Both functions must keep the same order, or a saved file reads back into the wrong
 * fields. Small checks say whether signing or certified mail is set up and whether an address or
 * program may be started, and text builders make the mail's subject, Cc and document label.
 * RegistraFirmaFE and RegistraTrasmissioneFE prepare the year folder and update the document's
 * archive record through a callback that sets the phase fields.
 */
#include "docprint/fasi_fe.h"

#include "base/log_io.h"
#include "base/testo.h"
#include "docprint/dati_fattura_xml.h"
#include "docprint/parametri_documento.h"
#include "mail/archivio_fe.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/text_file.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace docprint {

namespace {

// Keeps only printable characters, then applies TogliSpazi; it runs both when text fields are read
// and when they are written.
QString pulito(const QString& t)
{
    return base::TogliSpazi(base::SoloStampabili(t));
}

// A true flag is written as "1" and a false one as an empty line. The reader takes only "1" as
// true, so any other text reads as false.
QString flag(bool b)
{
    return b ? u"1"_s : QString();
}

}  // namespace

void LeggiRigheFasiFE(const QStringList& righe, ParametriFasiFE& p)
{
    // Line n counts from 1. When the list is shorter than n, the field keeps its current value;
    // this is how a missing tail, or an empty list, leaves p as it was. The if constexpr chooses
    // the parse by field type: bool fields take only "1", and string fields are cleaned by pulito.
    auto riga = [&](int n, auto& valore) {
        if (n > righe.size())
            return;
        const QString& t = righe.at(n - 1);
        if constexpr (std::is_same_v<std::decay_t<decltype(valore)>, bool>)
            valore = t == u"1";
        else
            valore = pulito(t);
    };
    riga(1, p.RadioButton_pgm2);
    riga(2, p.RadioButton_link2);
    riga(3, p.RadioButton_pgm3);
    riga(4, p.RadioButton_link3);
    riga(5, p.Edit_pgm2);
    riga(6, p.Edit_link2);
    riga(7, p.Edit_pgm3);
    riga(8, p.Edit_link3);
    riga(9, p.RadioButton_link5);
    riga(10, p.Edit_link5);
    riga(11, p.Edit_MailSDI);
    riga(12, p.RadioButton_Mail3);
    if (p.Edit_MailSDI.isEmpty())
        p.Edit_MailSDI = QString::fromUtf16(IndirizzoPecSdIPredefinito);
}

QStringList RigheFasiFE(const ParametriFasiFE& p)
{
    // The order here must match the riga() calls in LeggiRigheFasiFE, one entry for each of the
    // twelve lines.
    return {flag(p.RadioButton_pgm2),  flag(p.RadioButton_link2), flag(p.RadioButton_pgm3),
            flag(p.RadioButton_link3), pulito(p.Edit_pgm2),       pulito(p.Edit_link2),
            pulito(p.Edit_pgm3),       pulito(p.Edit_link3),      flag(p.RadioButton_link5),
            pulito(p.Edit_link5),      pulito(p.Edit_MailSDI),    flag(p.RadioButton_Mail3)};
}

platform::Result CaricaParametriFasiFE(const QString& nome, ParametriFasiFE& p)
{
    const QString percorso = platform::findExistingPath(nome);
    // A missing file is not an error: p keeps its values, the exchange address is filled when
    // empty, and success is returned.
    if (!QFileInfo::exists(percorso)) {
        LeggiRigheFasiFE({}, p);
        return platform::Result::success();
    }
    QStringList righe;
    const platform::Result r = platform::readTextLines(percorso, righe);
    // A read failure is logged and p is handled as it is for an empty file, but the failure is
    // still returned to the caller.
    if (!r) {
        (void)base::ControllaIOLettura(u"CaricaDa >>> "_s + percorso, 1);
        LeggiRigheFasiFE({}, p);
        return r;
    }
    LeggiRigheFasiFE(righe, p);
    return r;
}

platform::Result SalvaParametriFasiFE(const QString& percorso, const ParametriFasiFE& p)
{
    // The path goes through findExistingPath before writing, as it does in the loader, so saving
    // and loading resolve the same name the same way.
    const platform::Result r =
        platform::writeTextLines(platform::findExistingPath(percorso), RigheFasiFE(p));
    if (!r)
        (void)base::ControllaIOScrittura(u"SalvaIn"_s, 1);
    return r;
}

bool FirmaConfigurata(const ParametriFasiFE& p)
{
    // Signing counts as set up only when a chosen mode also has a non-blank program or address.
    // The time-stamp fields play no part here.
    return (p.RadioButton_pgm2 && !p.Edit_pgm2.trimmed().isEmpty()) ||
           (p.RadioButton_link2 && !p.Edit_link2.trimmed().isEmpty());
}

bool PecConfigurata(const ParametriFasiFE& p)
{
    // The internal mail choice needs no program or address, so it is enough on its own.
    return (p.RadioButton_pgm3 && !p.Edit_pgm3.trimmed().isEmpty()) ||
           (p.RadioButton_link3 && !p.Edit_link3.trimmed().isEmpty()) || p.RadioButton_Mail3;
}

bool IndirizzoWebAmmesso(const QString& indirizzo)
{
    // StrictMode makes malformed input invalid instead of corrected. The scheme is compared in
    // lower case, so "HTTPS" passes too. A host is required, so "http:" on its own fails.
    const QUrl u(indirizzo.trimmed(), QUrl::StrictMode);
    const QString schema = u.scheme().toLower();
    return u.isValid() && (schema == u"http" || schema == u"https") && !u.host().isEmpty();
}

bool ProgrammaAmmesso(const QString& percorso)
{
    const QFileInfo f(percorso.trimmed());
    // A blank path is refused before the file is checked.
    return !percorso.trimmed().isEmpty() && f.isFile() && f.isExecutable();
}

QString TestoDocumentoFasi(const QString& numero, const QString& suffisso, int anno,
                           const QString& cliente)
{
    // rightJustified pads with zeros but never cuts: numero "12" with suffisso "B" gives " N.0012B
    // Anno ", while "12345" keeps its five digits.
    return u" N."_s + numero.rightJustified(4, u'0') + suffisso + u" Anno "_s +
           QString::number(anno) + u" di "_s + cliente;
}

QString OggettoPecFE(const QString& numero, const QString& suffisso, int anno)
{
    // A number that already holds a "/" is taken to include its series, so the suffix is not
    // added. "5/B" stays "5/B", while "5" with the suffix "/B" gives "N. 5/B-" followed by the
    // year.
    return u"Invio Fattura Elettronica"_s + u" N. "_s + numero +
           (numero.contains(u'/') ? QString() : suffisso) + u'-' + QString::number(anno);
}

CopiePecDocumento CopiePecParametri(const ParametriDocumento& p)
{
    CopiePecDocumento c;
    // Reads fixed slots of the type's print parameters: a non-zero number turns a flag on, and the
    // two address lists are copied as text.
    c.ccAttivo = p.numero[247] != 0;
    c.ccnAttivo = p.numero[248] != 0;
    c.cc = p.testo[249];
    c.ccn = p.testo[250];
    c.aggiungiCliente = p.numero[251] != 0;
    return c;
}

QString CcPecFE(bool ccAttivo, const QString& cc, bool aggiungiCliente, const QString& emailCliente)
{
    QString out;
    // Blanks are removed from the fixed list. The customer's address is added after a comma only
    // when the list is not empty, so an address on its own has no leading comma. A blank customer
    // address adds nothing.
    if (ccAttivo)
        out = QString(cc).remove(u' ');
    if (aggiungiCliente && !emailCliente.trimmed().isEmpty())
        out += (out.isEmpty() ? QString() : u","_s) + emailCliente.trimmed();
    return out;
}

QString FiltroFileFirmato(const QString& nomeXml)
{
    // The filter is built from the bare name of the XML file, as NomeNudo returns it.
    return mail::FiltroFileFirmatoFE(NomeNudo(nomeXml));
}

bool FileFirmatoLeggibile(const QByteArray& bytes)
{
    return mail::FileFirmatoFE(bytes);
}

namespace {

QDate dataLavoro(const QString& data)
{
    return QDate::fromString(data, u"dd/MM/yyyy"_s);
}

}  // namespace

EsitoFirmaFE RegistraFirmaFE(const QString& cartellaAnno, const mail::DocumentoFE& d,
                             const QString& fileScelto, const QString& data,
                             const QStringList& cartelleHelp)
{
    EsitoFirmaFE e;
    // An empty bare name is handled like a file that cannot be opened, since there would be no
    // name to archive the copy under.
    const QString nome = NomeNudo(fileScelto);
    QFile f(fileScelto);
    if (nome.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        e.esito =
            platform::Result::failure(u"Impossibile leggere il file "_s + fileScelto, fileScelto);
        return e;
    }
    const QByteArray bytes = f.readAll();
    f.close();
    // The bytes are checked before any folder is made, so a refused file changes nothing on disk.
    if (!FileFirmatoLeggibile(bytes)) {
        e.esito = platform::Result::failure(
            u"Il file scelto non è un documento firmato digitalmente: "_s + nome, fileScelto);
        return e;
    }
    // The working date is parsed as dd/MM/yyyy. Text in any other form gives an invalid QDate,
    // which is still passed on to the folder and archive helpers.
    const mail::CartellaFE cartella =
        mail::PreparaCartellaFE(cartellaAnno, cartelleHelp, dataLavoro(data));
    if (!cartella.ok) {
        e.esito = platform::Result::failure(
            u"Nella creazione della cartella "_s + cartella.percorso, cartella.percorso);
        return e;
    }
    const QString destinazione = QDir(cartella.percorso).filePath(nome);
    // When the chosen file is already the destination, the write is skipped rather than writing
    // the file onto itself.
    if (QFileInfo(destinazione) != QFileInfo(fileScelto)) {
        e.esito = platform::writeWholeFile(destinazione, bytes);
        if (!e.esito)
            return e;
    }
    // This path is used only in the failure message; the archive helper finds the record from the
    // folder and the document.
    const QString record = QDir(cartella.percorso).filePath(mail::NomeFileArchivioFE(d));
    // The callback edits the record in place: it marks phase 2 with the date and the bare name, so
    // the record names the copy in the year folder and not the file the user chose.
    if (!mail::RegistraArchivioDocumentoFE(cartella.percorso, d, cartelleHelp, dataLavoro(data),
                                           [&](mail::RecordFE& r) {
                                               r.fase2 = true;
                                               r.dataFirma = data;
                                               r.fileFirmato = nome;
                                           })) {
        e.esito = platform::Result::failure(u"Errore nel salvataggio di "_s + record, record);
        return e;
    }
    e.esito = platform::Result::success();
    // The path is returned only after both the copy and the record have been saved.
    e.archiviato = destinazione;
    return e;
}

bool RegistraTrasmissioneFE(const QString& cartellaAnno, const mail::DocumentoFE& d,
                            const QString& data, const QStringList& cartelleHelp)
{
    // The given year folder goes straight to the archive helper. The callback marks phase 3 with
    // the date and the certified-mail channel.
    return mail::RegistraArchivioDocumentoFE(cartellaAnno, d, cartelleHelp, dataLavoro(data),
                                             [&](mail::RecordFE& r) {
                                                 r.fase3 = true;
                                                 r.dataTrasmissione = data;
                                                 r.canale = CanalePec;
                                             });
}

}  // namespace docprint
