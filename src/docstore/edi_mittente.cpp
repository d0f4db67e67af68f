/*
 * Reads and writes the EDI sender settings as Windows-1252 lines, and supplies the labels,
 * qualifier codes and default answer numbers for the three mapping grids. LeggiMittenteEdi reads
 * fields in the order ScriviMittenteEdi writes them: the sender qualifier index, the sender texts
 * and the CodNad index, then an end line, a version line, and for each grid a row count followed
 * by cells, each cell closed by an end line. CaricaMittenteEdi and SalvaMittenteEdi wrap that
 * parsing with file access. The three "|"-ended mapping strings live in the shared settings text
 * lines, not in this file.
 */
#include "docstore/edi_mittente.h"

#include "base/cartelle.h"
#include "base/file_parametri.h"
#include "base/impostazioni_condivise.h"
#include "base/log_io.h"
#include "base/nomi_file.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/text_file.h"

#include <QFile>

#include <algorithm>
#include <span>

using namespace Qt::StringLiterals;

namespace docstore {

namespace {

// The end-of-data marker line; saltaAFine stops just after a line equal to it.
const QString kFineDati = u"ScNfilVx9Ukj"_s;
// Only checked for being empty on read: a blank or missing version line makes the reader use
// default grids.
const QString kVersione = u"v.1"_s;

// The mapping settings live in three reserved text lines of the shared settings file.
constexpr int kRigaCorrispondenze = 118;

// One grid row: its label and the header answer number it takes when no grid is saved.
struct Voce {
    const char16_t* etichetta;
    int predefinito;
};

// Row n (from 1) of a grid is entry n-1, so order here sets the meaning of each grid row.
constexpr Voce kInvoic[] = {
    {u"Condizioni Pag.(f-PAT 53)", 1},
    {u"Banca Appoggio (f-PAT 123)", 2},
    {u"Annotazioni (f-FTX 7)", 3},
    {u"Codice ABI (f-PAT 88)", 15},
    {u"Codice CAB (f-PAT 88)", 16},
    {u"Numero c/c (f-PAT 88)", 17},
    {u"Mezzo di Pag.(f-PAT 196)", 18},
    {u"Note Es.CONAI (f-FTT 4)", 19},
    {u"Destinatario$Tp (odf-BGM 57-92)", 20},
    {u"Tp$Num$Data$Ora (d-RFF f-NAD)", 26},
};
constexpr Voce kDesadv[] = {
    {u"Destinatario$Tp (odf-BGM 57-92)", 20},
    {u"Dest.gruppo$Tp (d-NADBY 7-42)", 21},
    {u"P.Cons$Tp$Nome$... (d-NADDP)", 25},
    {u"Tp$Num$Data$Ora (d-RFF)", 26},
};
constexpr Voce kOrders[] = {
    {u"Destinatario$Tp (odf-BGM 57-92)", 20},
    {u"Tipo documento (o-BGM 110)", 22},
    {u"Conferma Cod$Flag$Tp (o-BGM 163-6-9)", 23},
    {u"Consegna Data$Ora$Tp (o-DTM 4-12-16)", 24},
};

// An unknown kind gives an empty span, so NumVociEdi returns 0 and EtichettaEdi and DefaultEdi
// fall back to empty and 0.
std::span<const Voce> voci(int tipo)
{
    switch (tipo) {
        case EdiInvoic:
            return kInvoic;
        case EdiDesadv:
            return kDesadv;
        case EdiOrders:
            return kOrders;
        default:
            return {};
    }
}

// Each pair is the text shown in the combo and the code stored; the combo index selects the pair.
constexpr const char16_t* kQualificatoriMittente[][2] = {
    {u"ZZ  = se Partita IVA", u"ZZ"},
    {u"EN  = se Cod. EAN/UC", u"EN"},
    {u"14  = se Cod. EAN/UC", u"14"},
};
constexpr const char16_t* kQualificatoriCodNad[][2] = {
    {u"14 = Codice EAN/UCC ", u"14"},
    {u"VA = Partita IVA ", u"VA"},
    {u"91 = Codice assegnato dal venditore ", u"91"},
    {u"92 = Codice assegnato dal compratore ", u"92"},
    {u"ZZ = Codice definito di comune accordo", u"ZZ"},
};

constexpr const char16_t* kEtichetteMittente[NumTestiMittente] = {
    u"Identificativo EDI del mittente del documento : puo’ essere Codice EAN o Partita IVA",
    u"Ragione Sociale",
    u"Indirizzo",
    u"Città",
    u"Prov",
    u"CAP",
    u"Naz.",
    u"Partita IVA nazionale",
    u"Tribunale di registrazione",
    u"N. licenza di import/export",
    u"Numero REA",
    u"Capitale sociale",
    u"Partita IVA internazionale",
    u"Codice Fiscale",
    u"Numero di telefono",
    u"TELEFAX",
    u"TELEX",
    u"Indirizzo di posta elettronica",
    u"CODNAD Codice identificativo della parte",
};

// Trimmed and stripped of non-printable characters, as the parameter writer cleans a text.
QString pulito(const QString& s)
{
    // Running the text through the writer cleans it exactly as saving would; value(0) gives an
    // empty string if the writer produced no line.
    base::ScrittoreParametri w;
    w.ScriviTesto(s);
    return w.righe().value(0);
}

// Skips to just after the next end line, reading at most 1000 lines.
void saltaAFine(const QStringList& righe, qsizetype& i)
{
    // A file missing its marker is consumed at most 1000 lines at a time instead of to the end.
    for (int n = 0; n < 1000 && i < righe.size(); ++n)
        if (righe[i++] == kFineDati)
            return;
}

QString riga(const QStringList& righe, qsizetype& i)
{
    // Past the end it returns an empty string, so a truncated file reads as blank texts and zeros
    // rather than failing.
    return i < righe.size() ? righe[i++] : QString();
}

// A blank cell is 0 with no error; "abc" gives 0 and sets errore, " 7 " gives 7. errore is only
// ever set to true, so one bad cell flags the whole read.
int intero(const QString& s, bool& errore)
{
    const QString t = s.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok)
        errore = true;
    return ok ? n : 0;
}

}  // namespace

QString QualificatoreMittente(int indice)
{
    // Any index outside 0..2, such as -1 for no selection, gives an empty code.
    return indice >= 0 && indice < 3 ? QString::fromUtf16(kQualificatoriMittente[indice][1])
                                     : QString();
}

QString QualificatoreCodNad(int indice)
{
    return indice >= 0 && indice < 5 ? QString::fromUtf16(kQualificatoriCodNad[indice][1])
                                     : QString();
}

QStringList VociQualificatoreMittente()
{
    QStringList l;
    for (const auto& v : kQualificatoriMittente)
        l << QString::fromUtf16(v[0]);
    return l;
}

QStringList VociQualificatoreCodNad()
{
    QStringList l;
    for (const auto& v : kQualificatoriCodNad)
        l << QString::fromUtf16(v[0]);
    return l;
}

QString EtichettaMittente(TestoMittente t)
{
    return QString::fromUtf16(kEtichetteMittente[int(t)]);
}

int NumVociEdi(int tipo)
{
    return int(voci(tipo).size());
}

// For n = 1 on INVOIC this is the first label; n = 0 or past the table gives empty.
QString EtichettaEdi(int tipo, int n)
{
    const auto v = voci(tipo);
    return n >= 1 && n <= int(v.size()) ? QString::fromUtf16(v[std::size_t(n - 1)].etichetta)
                                        : QString();
}

int DefaultEdi(int tipo, int n)
{
    const auto v = voci(tipo);
    return n >= 1 && n <= int(v.size()) ? v[std::size_t(n - 1)].predefinito : 0;
}

QString EtichetteEdiInvoic(int n)
{
    return EtichettaEdi(EdiInvoic, n);
}
QString EtichetteEdiDesadv(int n)
{
    return EtichettaEdi(EdiDesadv, n);
}
QString EtichetteEdiOrders(int n)
{
    return EtichettaEdi(EdiOrders, n);
}
int DefaultEdiInvoic(int n)
{
    return DefaultEdi(EdiInvoic, n);
}
int DefaultEdiDesadv(int n)
{
    return DefaultEdi(EdiDesadv, n);
}
int DefaultEdiOrders(int n)
{
    return DefaultEdi(EdiOrders, n);
}

// For EdiDesadv this gives "20", "21", "25", "26".
QStringList GrigliaPredefinita(int tipo)
{
    QStringList l;
    for (int n = 1; n <= NumVociEdi(tipo); ++n)
        l << QString::number(DefaultEdi(tipo, n));
    return l;
}

// The grid {"20", " 21 "} becomes "20|21|": each cell is cleaned and closed by "|", including the
// last.
QString CorrispondenzaDaGriglia(const QStringList& griglia)
{
    QString s;
    for (const QString& c : griglia)
        s += pulito(c) + u'|';
    return s;
}

LetturaMittenteEdi LeggiMittenteEdi(const QByteArray& bytes)
{
    LetturaMittenteEdi r;
    const QStringList righe = platform::splitCp1252Lines(bytes);
    qsizetype i = 0;
    MittenteEdi& m = r.dati;
    // No file: the qualifiers keep their defaults.
    if (righe.isEmpty()) {
        r.predefiniti = true;
        for (int k = 0; k < 3; ++k)
            m.griglie[std::size_t(k)] = GrigliaPredefinita(k);
        return r;
    }
    m.ComboBox_Edi_Mitt_2 = intero(riga(righe, i), r.datiErrati);
    for (QString& t : m.testi)
        t = pulito(riga(righe, i));
    m.ComboBox_Edi_CodNad = intero(riga(righe, i), r.datiErrati);
    saltaAFine(righe, i);
    const QString versione = riga(righe, i);
    // The sender fields already read are kept; only the grids fall back to defaults.
    if (versione.trimmed().isEmpty()) {
        r.predefiniti = true;
        for (int k = 0; k < 3; ++k)
            m.griglie[std::size_t(k)] = GrigliaPredefinita(k);
        return r;
    }
    for (QStringList& g : m.griglie) {
        // The grid holds at most 9,999 rows.
        const int n = std::clamp(intero(riga(righe, i), r.datiErrati), 0, 9999);
        // Reading stops early at end of input, leaving a shorter grid.
        for (int k = 0; k < n && i < righe.size(); ++k) {
            g << pulito(riga(righe, i));
            saltaAFine(righe, i);
        }
    }
    return r;
}

// Each grid's row count is written before its cells so the reader knows how many cell-and-end
// pairs follow.
QByteArray ScriviMittenteEdi(const MittenteEdi& m)
{
    base::ScrittoreParametri w;
    w.ScriviIntero(m.ComboBox_Edi_Mitt_2);
    for (const QString& t : m.testi)
        w.ScriviTesto(t);
    w.ScriviIntero(m.ComboBox_Edi_CodNad);
    w.ScriviFineDati(60);
    w.scriviRiga(kVersione);
    for (const QStringList& g : m.griglie) {
        w.ScriviIntero(int(g.size()));
        for (const QString& c : g) {
            w.ScriviTesto(c);
            w.ScriviFineDati(6);
        }
    }
    return platform::joinCp1252Lines(w.righe());
}

QString FileMittenteEDI()
{
    return platform::findExistingPath(
        base::UnisciPercorso(base::cartelle().CartellaParametri, u"Mitt_EDI.dat"_s));
}

// A missing file is not an error: defaults are returned with success. A file that exists but
// cannot be opened also yields defaults, yet returns failure with the path.
platform::Result CaricaMittenteEdi(const QString& percorso, LetturaMittenteEdi& lettura)
{
    QFile f(percorso);
    if (!f.exists()) {
        lettura = LeggiMittenteEdi({});
        return platform::Result::success();
    }
    if (!base::ControllaIOLettura(u"CaricaDa >>> "_s + percorso,
                                  base::openWithIoCode(f, QIODevice::ReadOnly))) {
        lettura = LeggiMittenteEdi({});
        return platform::Result::failure(f.errorString(), percorso);
    }
    lettura = LeggiMittenteEdi(f.readAll());
    return platform::Result::success();
}

platform::Result SalvaMittenteEdi(const QString& percorso, const MittenteEdi& m)
{
    return platform::writeWholeFile(percorso, ScriviMittenteEdi(m));
}

QString CorrispondenzaEdi(int tipo)
{
    if (tipo < 0 || tipo > 2)
        return {};
    return base::statoCondivise().testoMulti[std::size_t(kRigaCorrispondenze + tipo)];
}

// A kind outside 0..2 is ignored without a report.
void ImpostaCorrispondenzaEdi(int tipo, const QString& lista)
{
    if (tipo >= 0 && tipo <= 2)
        base::statoCondivise().testoMulti[std::size_t(kRigaCorrispondenze + tipo)] = lista;
}

}  // namespace docstore
