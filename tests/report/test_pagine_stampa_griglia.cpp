/*
 * Tests the description of the grid print window and the helpers that compute its values. The
 * controls from ControlliStampaGriglia must have unique names and sit in containers listed before
 * them, with no two sharing a cell. Every binding in LegamiStampaGriglia must name one of those
 * controls. Further tests cover the firm's heading lines, the folder for picking a logo, the rows
 * of total roundings, the grid's fixed part, and which font field each index selects.
 */
#include "base/percorsi_condivisi.h"
#include "report/griglia.h"
#include "report/pagine_stampa_griglia.h"
#include "report/stampa_griglia.h"
#include "report/tabelle_fixture.h"
#include "shell/arrotondamento.h"

#include <map>
#include <set>

using namespace Qt::StringLiterals;
using namespace report;

namespace {

QString nomeDi(std::u16string_view t)
{
    // The view carries its length explicitly, so no terminator is needed.
    return QString::fromUtf16(t.data(), qsizetype(t.size()));
}

class PagineStampaGriglia : public tabelletest::TabelleTest {};

// Every control a value is bound to exists once; every container comes before what it
// holds; no two controls share a cell.
TEST_F(PagineStampaGriglia, EveryControlHasItsOwnCellInAContainerMadeBeforeIt)
{
    std::set<QString> nomi;
    std::set<QString> contenitori;
    // Occupied cells are keyed by container, row and column, so the same cell in two different
    // containers is allowed.
    std::set<std::tuple<QString, int, int>> celle;
    int pagine = 0;
    for (const ControlloStampa& c : ControlliStampaGriglia()) {
        const QString nome = nomeDi(c.nome);
        SCOPED_TRACE(nome.toStdString());
        // Unnamed controls skip the uniqueness check.
        if (!nome.isEmpty()) {
            EXPECT_TRUE(nomi.insert(nome).second);
        }
        if (c.tipo == TipoControlloStampa::Pagina) {
            ++pagine;
            EXPECT_TRUE(c.contenitore.empty());
        } else {
            // A container counts only once it has been seen, so this check enforces that
            // containers come before their contents.
            EXPECT_TRUE(contenitori.count(nomeDi(c.contenitore)));
            for (int r = c.riga; r < c.riga + c.righe; ++r)
                for (int k = c.colonna; k < c.colonna + c.colonne; ++k)
                    EXPECT_TRUE(celle.insert({nomeDi(c.contenitore), r, k}).second) << r << k;
            // A list's buttons take the two cells under it.
            if (c.tipo == TipoControlloStampa::Lista) {
                EXPECT_TRUE(celle.insert({nomeDi(c.contenitore), c.riga + 1, c.colonna}).second);
                EXPECT_TRUE(
                    celle.insert({nomeDi(c.contenitore), c.riga + 1, c.colonna + 1}).second);
            }
        }
        // A page, frame or panel becomes a container only after its own checks, so it cannot be
        // its own container.
        if (c.tipo == TipoControlloStampa::Pagina || c.tipo == TipoControlloStampa::Riquadro ||
            c.tipo == TipoControlloStampa::Pannello)
            contenitori.insert(nome);
    }
    EXPECT_EQ(pagine, 6);
    for (const LegameStampaGriglia& l : LegamiStampaGriglia())
        EXPECT_TRUE(nomi.count(nomeDi(l.controllo))) << nomeDi(l.controllo).toStdString();
}

TEST_F(PagineStampaGriglia, TheFirmsHeadingGoesAheadOnceWithoutBlankLines)
{
    // The firm's lines are held in an 8-entry array. The empty second line is dropped when they
    // are put ahead of the heading.
    std::array<QString, 8> studio{u"Studio Rossi"_s, QString(), u"Via Roma 1"_s};
    const QStringList righe{u"Saldi"_s};
    EXPECT_EQ(IntestazioneConStudio(righe, studio),
              (QStringList{u"Studio Rossi"_s, u"Via Roma 1"_s, u"Saldi"_s}));
    const QStringList gia{u"Studio Rossi"_s, u"Saldi"_s};
    // If the heading already starts with the firm's name, it comes back unchanged, even though the
    // address line is missing.
    EXPECT_EQ(IntestazioneConStudio(gia, studio), gia);
    // A name of spaces only counts as no firm, so nothing is added.
    studio[0] = u"  "_s;
    EXPECT_EQ(IntestazioneConStudio(righe, studio), righe);
}

TEST_F(PagineStampaGriglia, CommandsComputeTheirValues)
{
    // An empty logo path falls back to the expanded server folder, and any other path gives its
    // own folder.
    EXPECT_EQ(CartellaSceltaLogo(QString()), base::CartellaServerEspansa());
    EXPECT_EQ(CartellaSceltaLogo(u"/immagini/logo.bmp"_s), u"/immagini"_s);

    FinestraStampaGriglia w;
    w.vociColonne = {u"Conto"_s, u"Importo"_s, u"Note"_s};
    // There are two roundings for three columns. The column without one gets code "0", and code 0
    // has an empty description.
    w.arrotondamenti = {0, 5};
    const auto righe = RigheArrotondamentiTotali(w);
    ASSERT_EQ(righe.size(), 3u);
    QString cinque;
    // The expected description comes from the same shell routine, not from a fixed text.
    shell::DescrizioneArrotondamento(5, cinque);
    EXPECT_EQ(righe[0], (std::array<QString, 3>{u"Conto"_s, QString(), u"0"_s}));
    EXPECT_EQ(righe[1], (std::array<QString, 3>{u"Importo"_s, cinque, u"5"_s}));
    EXPECT_EQ(righe[2][2], u"0"_s);

    GrigliaTesti g(3, 4);
    // true gives one fixed row and no fixed column, while false gives two fixed rows and one fixed
    // column.
    ImpostaParteFissa(g, true);
    EXPECT_EQ(g.fixedRows(), 1);
    EXPECT_EQ(g.fixedCols(), 0);
    ImpostaParteFissa(g, false);
    EXPECT_EQ(g.fixedRows(), 2);
    EXPECT_EQ(g.fixedCols(), 1);

    // Compared by address, CarattereDi returns the window's own font fields: 0 the table, 1 the
    // heading, 2 the notes.
    EXPECT_EQ(&CarattereDi(w, 0), &w.carattereTabella);
    EXPECT_EQ(&CarattereDi(w, 1), &w.carattereIntestazione);
    EXPECT_EQ(&CarattereDi(w, 2), &w.carattereNote);
}

}  // namespace
