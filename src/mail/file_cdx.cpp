#include "mail/file_cdx.h"

#include "base/file_parametri.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/text_file.h"

#include <QFile>

#include <algorithm>
#include <variant>

using namespace Qt::StringLiterals;

namespace mail {

namespace {

// Layout, one value a line:
//   1 "$cFe#1"              2 phase 1 (B)      3 number (T)       4 date (T)
//   5 XML file (T)          6 phase 2 (B)      7 signed file (T)  8 signature date (T)
//   9 phase 3 (B)          10 sent on (T)     11 channel (I)     12 phase 4 (B)
//  13 phase 5 (B)          14 validation file (T)                15 validation date (T)
//  16-45 reserved, 46 end line, 47 N, then per row: 5 cells, 10 reserved, end line.
// B is "1" or an empty line, I decimal with 0 as an empty line, T trimmed and printable.
const QString Versione = u"$cFe#1"_s;
constexpr int RiservateTesta = 30;
constexpr int RiservateRiga = 10;

using Campo = std::variant<bool RecordFE::*, QString RecordFE::*, int RecordFE::*>;

constexpr std::array<Campo, 14> tabella = {
    &RecordFE::fase1,           &RecordFE::numero,          &RecordFE::data,
    &RecordFE::fileXml,         &RecordFE::fase2,           &RecordFE::fileFirmato,
    &RecordFE::dataFirma,       &RecordFE::fase3,           &RecordFE::dataTrasmissione,
    &RecordFE::canale,          &RecordFE::fase4,           &RecordFE::fase5,
    &RecordFE::fileValidazione, &RecordFE::dataValidazione,
};

struct Lettore {
    base::LettoreParametri& f;
    RecordFE& r;
    void operator()(bool RecordFE::*m) { r.*m = f.LeggiTesto() == u"1"_s; }
    void operator()(QString RecordFE::*m) { r.*m = f.LeggiTesto(); }
    void operator()(int RecordFE::*m) { r.*m = f.LeggiIntero(); }
};

struct Scrittore {
    base::ScrittoreParametri& f;
    const RecordFE& r;
    void operator()(bool RecordFE::*m) { f.ScriviBool(r.*m); }
    void operator()(QString RecordFE::*m) { f.ScriviTesto(r.*m); }
    void operator()(int RecordFE::*m) { f.ScriviIntero(r.*m); }
};

}  // namespace

void AzzeraGrigliaFE(RecordFE& r, int righeGriglia)
{
    const int n = std::clamp(righeGriglia, MinRigheNotifiche, MaxRigheNotifiche) - 1;
    r.righe.assign(std::size_t(n), RigaNotifica{});
    for (int i = 0; i < n; ++i)
        r.righe[std::size_t(i)][0] = QString::number(i + 1);
}

LetturaRecordFE LeggiRecordFE(QByteArrayView bytes, RecordFE& r)
{
    LetturaRecordFE esito;
    base::LettoreParametri f(platform::splitCp1252Lines(bytes));
    const QString versione = f.LeggiTesto();
    esito.versioneErrata = !versione.isEmpty() && versione != Versione;
    for (const Campo& c : tabella)
        std::visit(Lettore{f, r}, c);
    f.SaltaAFineDati();
    const int n = f.LeggiIntero();
    AzzeraGrigliaFE(r, std::clamp(n, -9, MaxRigheNotifiche) + 9);
    const int lette = std::clamp(n, 0, int(r.righe.size()));
    for (int i = 0; i < lette; ++i) {
        RigaNotifica& riga = r.righe[std::size_t(i)];
        for (QString& cella : riga)
            cella = f.LeggiTesto();
        f.SaltaAFineDati();
    }
    esito.datiErrati = f.datiErrati();
    // A whole record ends with its last end line; reading past the end met a file cut short.
    esito.incompleto = f.posizione() > f.righe().size();
    return esito;
}

int RigheNotificheUsate(const RecordFE& r)
{
    for (int i = int(r.righe.size()); i >= 1; --i) {
        const RigaNotifica& riga = r.righe[std::size_t(i - 1)];
        // A cell counts when the writer keeps something of it.
        const auto scritta = [](const QString& c) {
            return std::any_of(c.begin(), c.end(), [](QChar ch) { return ch.unicode() >= 33; });
        };
        if (std::any_of(riga.begin() + 1, riga.end(), scritta))
            return i;
    }
    return 0;
}

QByteArray ScriviRecordFE(const RecordFE& r)
{
    base::ScrittoreParametri f;
    f.scriviRiga(Versione);
    for (const Campo& c : tabella)
        std::visit(Scrittore{f, r}, c);
    f.ScriviFineDati(RiservateTesta);
    const int n = RigheNotificheUsate(r);
    f.ScriviIntero(n);
    for (int i = 0; i < n; ++i) {
        for (const QString& cella : r.righe[std::size_t(i)])
            f.ScriviTesto(cella);
        f.ScriviFineDati(RiservateRiga);
    }
    return platform::joinCp1252Lines(f.righe());
}

platform::Result CaricaRecordFE(const QString& percorso, RecordFE& r, LetturaRecordFE& lettura)
{
    QFile file(platform::findExistingPath(percorso));
    if (!file.open(QIODevice::ReadOnly))
        return platform::Result::failure(file.errorString(), percorso);
    return CaricaRecordFE(file, r, lettura);
}

platform::Result CaricaRecordFE(QFile& file, RecordFE& r, LetturaRecordFE& lettura)
{
    const QString percorso = file.fileName();
    // A record is a few dozen lines; anything far larger is not one.
    constexpr qint64 massimo = 16 * 1024 * 1024;
    if (file.size() > massimo)
        return platform::Result::failure(u"File troppo grande"_s, percorso);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return platform::Result::failure(file.errorString(), percorso);
    lettura = LeggiRecordFE(bytes, r);
    return platform::Result::success();
}

platform::Result SalvaRecordFE(const QString& percorso, const RecordFE& r)
{
    // A record copied from another system in another case is saved over, not beside.
    return platform::writeWholeFile(platform::findExistingPath(percorso), ScriviRecordFE(r));
}

}  // namespace mail
