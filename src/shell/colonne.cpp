/*
 * Sizes table columns to their texts and to the client width, and reads, writes and deletes each
 * grid's saved width file. AdattaColonne measures cells through the GrigliaColonne callbacks,
 * scales them with ScalaLarghezzaTesto, then either spreads the spare width or shrinks the columns
 * to fit. Layout files go through the parameter table kLayout, whose group holds one raw line per
 * entry of RigheLayout, and LeggiLayoutColonne checks those lines into widths. The file name
 * depends on LayoutLcpOk and the company suffix, so changing either points to a different file.
 */
#include "shell/colonne.h"

#include "base/file_parametri.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/tabella_parametri.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/text_file.h"

#include <QFile>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

int arrotonda(double x)
{
    // nearbyint in the default rounding mode sends halves to even: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(x));
}

// Whole numbers only, without a message.
bool leggiIntero(const QString& testo, int& valore)
{
    double x = 0;
    if (!base::TestoInNumeroOk(testo, x, 0))
        return false;
    x = std::nearbyint(x);
    // Values outside int fail instead of overflowing the cast; NaN fails this test too.
    if (!(x >= -2147483648.0 && x <= 2147483647.0))
        return false;
    valore = static_cast<int>(x);
    return true;
}

using namespace base::righe;
using enum base::TipoRiga;

// "LC_" files: one width per column, as its digits.
struct RigheLayout {
    std::vector<QString> righe;
};

// A field whose text is the QString itself, both read and written, with the index ignored.
constexpr base::Valore lineaStessa()
{
    base::Valore v;
    v.testoDi = [](const void* o, int) { return base::oggetto<QString>(o); };
    v.impostaTestoDi = [](void* o, int, const QString& s) { base::oggetto<QString>(o) = s; };
    return v;
}

const base::RigaParametri kLarghezza[] = {
    riga(Grezzo, lineaStessa()),
};

// The group's length is the vector's current size and entry i is righe[i], so righe must be sized
// before reading.
const base::RigaParametri kLayout[] = {
    gruppo(
        kLarghezza, [](const void* o) { return int(base::oggetto<RigheLayout>(o).righe.size()); },
        [](void* o, int i) -> void* {
            return &base::oggetto<RigheLayout>(o).righe[std::size_t(i)];
        }),
};

}  // namespace

int ScalaLarghezzaTesto(int larghezza)
{
    const int carattere = base::impostazioni().CarattereTabelle;
    if (carattere <= 0)
        return larghezza;
    // With CarattereTabelle 4, width 100 becomes 100 × 12 / 8 = 150; zero or negative leaves
    // widths unscaled.
    return arrotonda(double(larghezza) * (carattere + 8) / 8.0);
}

void AdattaColonne(GrigliaColonne& g, int primaColonna, int ultimaColonna, int primaRiga,
                   int ultimaRiga, int colonnaAssorbe, int limiteCaratteri, bool allarga)
{
    const int colonne = static_cast<int>(g.larghezze.size());
    if (colonne == 0)
        return;
    std::vector<int>& w = g.larghezze;
    const int ultimaGriglia = colonne - 1;
    const int L =
        ultimaColonna < 0 || ultimaColonna > ultimaGriglia ? ultimaGriglia : ultimaColonna;
    const int F = primaColonna < 0 || primaColonna > L ? 0 : primaColonna;
    // With no rows, R is -1 and T 0, so nothing is measured.
    int R = ultimaRiga < 0 || ultimaRiga > g.righe - 1 ? g.righe - 1 : ultimaRiga;
    int T = primaRiga < 0 || primaRiga > R ? 0 : primaRiga;
    const int n = L - F + 1;

    // The last fitted column is left out of the test, unless it is the only one.
    const int ultimaGuardata = L > F ? L - 1 : F;
    const auto vuota = [&](int riga) {
        for (int c = F; c <= ultimaGuardata; ++c) {
            if (!g.cella(c, riga).trimmed().isEmpty())
                return false;
        }
        return true;
    };
    // Trailing rows whose tested cells are blank are dropped from the measuring.
    while (R >= T && vuota(R))
        --R;
    // When every row from 1 on is blank, the heading row 0 is measured instead.
    if (R < T && T == 1)
        T = 0;
    // At most 301 rows are measured.
    if (R - T > 300)
        R = T + 300;

    int A = colonnaAssorbe < 0 || colonnaAssorbe > ultimaGriglia ? ultimaGriglia : colonnaAssorbe;
    const int W = g.larghezzaClient;

    for (int c = F; c <= L; ++c) {
        int massima = 0;
        for (int r = T; r <= R; ++r) {
            QString testo = g.cella(c, r);
            if (limiteCaratteri > 0)
                testo.truncate(limiteCaratteri);
            massima = std::max(massima, ScalaLarghezzaTesto(g.misura(testo)));
        }
        // An empty column gets 3 pixels when fitting starts at column 0, else 9.
        if (massima <= 0)
            w[c] = F == 0 ? 3 : 9;
        else
            w[c] = std::max(1, std::min(massima + 3, arrotonda(0.8 * W)));
    }

    // S counts columns 0..G with their grid lines, the unfitted ones before F included; H adds 2
    // pixels per fitted column.
    const int G = A >= 3 ? A : L;
    int S = 0;
    for (int c = 0; c <= G; ++c)
        S += w[c] + 1;
    const int H = S + 2 * n;

    // Growing: columns F..A-1 are scaled by W / H, e.g. 600 / 400 = 1.5, and A takes what remains
    // less its grid line; an absorbing column not after F becomes L.
    if (W > H && (allarga || G >= L)) {
        const double f = base::DividiReali(W, H);
        if (A <= F)
            A = L;
        int P = 0;
        for (int c = 0; c < F; ++c)
            P += w[c] + 1;
        for (int c = F; c < A; ++c) {
            w[c] = arrotonda(w[c] * f);
            P += w[c] + 1;
        }
        w[A] = W - P - 1;
        return;
    }

    // Shrinking needs allarga, at least two columns between F and A, and a total wider than the
    // client.
    if (!(allarga && F + 1 < A && S > W))
        return;
    // X is the widest column of F..A and Y the widest other one.
    int X = F;
    for (int c = F + 1; c <= A; ++c) {
        if (w[c] > w[X])
            X = c;
    }
    int Y = X == F ? F + 1 : F;
    for (int c = Y + 1; c <= A; ++c) {
        if (c != X && w[c] > w[Y])
            Y = c;
    }
    // When the runner-up is under half the widest and halving the widest fits, only X shrinks: S
    // 700, W 600 and w[X] 300 give 300 + 600 - 700 - 1 = 199.
    if (w[Y] < w[X] / 2 && S - w[X] / 2 <= W) {
        w[X] = w[X] + W - S - 1;
        return;
    }
    // Otherwise every other column scales by W / S, and X takes the remainder only when it is
    // wider than 9 pixels.
    const double f = base::DividiReali(W, S);
    int P = 0;
    for (int c = F; c <= A; ++c) {
        if (c == X)
            continue;
        w[c] = arrotonda(w[c] * f);
        P += w[c] + 1;
    }
    if (W - P - 1 > 9)
        w[X] = W - P - 1;
}

QString NomeFileLayoutColonne(const QString& nome)
{
    const QString prefisso = base::impostazioni().LayoutLcpOk ? u"LCP_"_s : u"LC_"_s;
    return base::PercorsoSys(prefisso + nome + base::SuffissoAzienda() + u".dat"_s);
}

LayoutColonne LeggiLayoutColonne(const QStringList& righe, int colonne, int larghezzaClient,
                                 int larghezzaDefault)
{
    LayoutColonne layout;
    layout.ok = true;
    for (int c = 0; c < colonne; ++c) {
        int valore = 0;
        // Reading stops at the first bad line, after pushing 30 for it; a 0 takes the default
        // width.
        if (c >= righe.size() || !leggiIntero(righe.at(c).trimmed(), valore) || valore < 0 ||
            valore > larghezzaClient) {
            layout.larghezze.push_back(30);
            layout.ok = false;
            break;
        }
        layout.larghezze.push_back(valore == 0 ? larghezzaDefault : valore);
    }
    return layout;
}

LayoutColonne CaricaLayoutColonne(const QString& nome, int colonne, int larghezzaClient,
                                  int larghezzaDefault)
{
    const QString percorso = NomeFileLayoutColonne(nome);
    QFile file(platform::findExistingPath(percorso));
    const int codice = base::openWithIoCode(file, QIODevice::ReadOnly);
    // An open failure is logged with the path and gives ok false with no widths.
    if (!base::ControllaIOLettura(u"LoadColJvSg >>> "_s + percorso, codice))
        return {};
    base::LettoreParametri f(platform::splitCp1252Lines(file.readAll()));
    // Only the lines the file has: a missing one is bad, not empty.
    RigheLayout letto;
    // Sized to the smaller of the file's line count and colonne, so a short file fails at its
    // first missing column.
    letto.righe.resize(std::size_t(std::clamp(int(f.righe().size()), 0, std::max(colonne, 0))));
    base::LeggiRighe(f, kLayout, letto);
    return LeggiLayoutColonne(QStringList(letto.righe.cbegin(), letto.righe.cend()), colonne,
                              larghezzaClient, larghezzaDefault);
}

QByteArray formatLayoutColonne(const std::vector<int>& larghezze)
{
    RigheLayout r;
    for (const int l : larghezze)
        r.righe.push_back(QString::number(l));
    return base::BytesTabella(kLayout, r);
}

bool SalvaLayoutColonne(const QString& nome, const std::vector<int>& larghezze)
{
    // The same name resolution as loading, so the widths are written over the file that loading
    // finds.
    const QString percorso = platform::findExistingPath(NomeFileLayoutColonne(nome));
    if (platform::writeWholeFile(percorso, formatLayoutColonne(larghezze)))
        return true;
    (void)base::ControllaIOScrittura(u"SaveColJvSg"_s, 31);
    return false;
}

void CancellaLayoutColonne(const QString& nome)
{
    base::CancellaFile(NomeFileLayoutColonne(nome));
}

}  // namespace shell
