/*
 * Pure helpers behind the report dialogs' controls: date periods built from fixed choices or from
 * the working date in base::statoDate, limited window heights, group captions, list search,
 * numbering-series names and layout, and the text, margins and bitmap size of the tree printout.
 * No function keeps state of its own. The date helpers read the shared working date on each call,
 * so they follow any change to it. Every date passes through the base day/month/year conversion
 * before it becomes a QDate.
 */
#include "report/controlli.h"

#include "base/cartelle.h"
#include "base/date.h"
#include "base/nomi_file.h"
#include "base/testo.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace report {

namespace {

QDate data(int giorno, int mese, int anno)
{
    // The date goes through base::DataInDataOra and base::fromDataOra, and only the date part is
    // kept.
    const QDateTime dt = base::fromDataOra(base::DataInDataOra(giorno, mese, anno));
    return dt.date();
}

QDate dataLavoro()
{
    // The working date is read from the shared date state on each call, never cached.
    const base::StatoDate& s = base::statoDate();
    return data(s.GiornoLavoro, s.MeseLavoro, s.AnnoLavoro);
}

}  // namespace

std::optional<Periodo> PeriodoDate(int tipo)
{
    const base::StatoDate& s = base::statoDate();
    switch (tipo) {
        case 1:
            return Periodo{dataLavoro(), dataLavoro()};
        case 2:
            return Periodo{
                data(1, s.MeseLavoro, s.AnnoLavoro),
                data(base::GiorniMese(s.MeseLavoro, s.AnnoLavoro), s.MeseLavoro, s.AnnoLavoro)};
        case 3:
            return Periodo{data(1, 1, s.AnnoLavoro), data(31, 12, s.AnnoLavoro)};
        default:
            return std::nullopt;
    }
}

std::optional<Periodo> PeriodoDaCombo(int indice, int anno, const QDate& da)
{
    if (indice <= 0 || indice > 24)
        return std::nullopt;
    // Items 1-17 need a year; an anno of 0 or less falls back to the year of da.
    const int y = anno >= 1 ? anno : da.year();
    if (indice <= 12)
        return Periodo{data(1, indice, y), data(base::GiorniMese(indice, y), indice, y)};
    if (indice <= 16) {
        // Quarter start month: indice 14 gives (14-13)*3+1 = 4, ultimo 6, so 1 April to the last
        // day of June.
        const int primo = (indice - 13) * 3 + 1;
        const int ultimo = primo + 2;
        return Periodo{data(1, primo, y), data(base::GiorniMese(ultimo, y), ultimo, y)};
    }
    if (indice == 17)
        return Periodo{data(1, 1, y), data(31, 12, y)};

    const base::StatoDate& s = base::statoDate();
    int g = s.GiornoLavoro;
    int m = s.MeseLavoro;
    int a = s.AnnoLavoro;
    if (indice <= 22) {
        // The day, month and year are copies, so the working date itself is not moved. The offset
        // runs from -2 (item 18) to +2 (item 22), and item 20 is the working day.
        base::SpostaGiorni(g, m, a, indice - 20);
        return Periodo{data(g, m, a), data(g, m, a)};
    }
    if (indice == 23) {
        // 29 February a year back is the 28th, not the fallback date of an impossible day.
        const int giornoPrima = std::min(g, base::GiorniMese(m, a - 1));
        return Periodo{data(giornoPrima, m, a - 1), data(g, m, a)};
    }
    // Only item 24 reaches this line.
    return Periodo{data(1, 1, a - 1), data(31, 12, a - 1)};
}

int AltezzaFormLimitata(int h, int attuale, int alto, int altezzaSchermo, int minimo, int riduzione)
{
    if (h == attuale)
        return attuale;
    // Example: h 700, alto 50, screen 768: 700+50+60 = 810 > 768, so h becomes 768-100-60 = 608.
    // It is then capped at 768-riduzione and raised to minimo.
    if (h + alto + 60 > altezzaSchermo)
        h = altezzaSchermo - 2 * alto - 60;
    // The lower bound wins on a screen too small for both.
    return std::max(minimo, std::min(h, altezzaSchermo - riduzione));
}

QString TestoRadioGroup(const QString& titolo, const QStringList& voci)
{
    QString testo = titolo;
    for (const QString& v : voci) {
        // Items of three characters or fewer add nothing to the caption.
        if (v.size() > 3)
            testo += u" > "_s + v;
    }
    return testo;
}

QString CercaVoceCombo(const QStringList& voci, const QString& testo)
{
    // Both sides are compared trimmed and upper-case, so case and surrounding blanks never block a
    // match. The first item that contains the text wins.
    const QString cerca = base::Maiuscolo(base::TogliSpazi(testo));
    for (const QString& v : voci) {
        if (base::Maiuscolo(base::TogliSpazi(v)).contains(cerca))
            return v;
    }
    return {};
}

QString LetteraSerie(int n)
{
    if (n < 1 || n > 11)
        return u"A"_s;
    // n 1 gives "B" and n 11 gives "L"; 0 and out-of-range values share "A".
    return QString(QChar(u'A' + n));
}

QStringList NomiBollettari(const QStringList& configurati, int maxSerie)
{
    QStringList nomi;
    // At most twelve names (series 0..11), whatever maxSerie is.
    for (int n = 0; n <= maxSerie && n < 12; ++n) {
        const QString nome = n < configurati.size() ? configurati[n] : QString();
        nomi.append(base::StringaVuota(nome) ? u"Bollettario "_s + LetteraSerie(n) : nome);
    }
    return nomi;
}

FormaBollettari DimensioniBollettari(int maxSerie, int altezza, bool adatta)
{
    FormaBollettari f;
    f.altezza = altezza;
    // Each row takes 18 pixels, less one row. Example: altezza 200, maxSerie 3, adatta: righe 10,
    // 4 < 10, so the height becomes max(45, min(95, 200)) = 95 in one column.
    const int righe = altezza / 18 - 1;
    if (adatta && maxSerie + 1 < righe)
        f.altezza = std::max(45, std::min(19 * maxSerie + 38, altezza));
    f.colonne = maxSerie > righe ? 2 : 1;
    return f;
}

QString FileMemoAlbero()
{
    return base::UnisciCartella(base::EspandiCartellaDati(base::cartelle().CartellaTmp),
                                u"memo.tmp"_s);
}

QStringList TestoAlberoDaStampare(const QStringList& righe, const QString& titolo)
{
    // Six lines come first: three empty ones, the title, then two empty ones.
    QStringList testo{QString(), QString(), QString(), titolo, QString(), QString()};
    testo.append(righe);
    for (QString& r : testo)
        r.prepend(u'\t');
    return testo;
}

Margini RettangoloImmagine(int larghezzaPagina, int altezzaPagina)
{
    Margini m;
    // Example: a page 2100 wide gets sinistra 90 and larghezza 2100-180 = 1920.
    m.sinistra = int(std::nearbyint(larghezzaPagina * 9.0 / 210.0));
    m.alto = int(std::nearbyint(altezzaPagina * 12.0 / 297.0));
    m.larghezza = larghezzaPagina - 2 * m.sinistra;
    m.altezza = altezzaPagina - 2 * m.alto;
    return m;
}

Dimensioni DimensioniAlberoImmagine(int larghezzaAlbero, int altezzaAlbero, bool orizzontale)
{
    const double w = larghezzaAlbero - 6;
    const double h = altezzaAlbero - 6;
    const double a = orizzontale ? 297 : 210;
    const double b = orizzontale ? 210 : 297;
    // The larger ratio wins, so both sides of the tree fit. Example: a 303x600 tree upright:
    // 297/210 = 1.414 and 594/297 = 2.0, so s = 2.06, giving 433x612.
    const double s = std::max(w / a, h / b) + 0.06;
    return {int(std::nearbyint(s * a)), int(std::nearbyint(s * b))};
}

}  // namespace report
