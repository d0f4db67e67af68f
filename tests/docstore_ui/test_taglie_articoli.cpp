// The record editor tells the document store whether article sizes and types are managed.

#include "archive/editor_fixture.h"
#include "archive/ui/form_inser.h"
#include "archive/ui/installa.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "docstore/installa.h"
#include "docstore/scarico_magazzino.h"

#include <QApplication>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace archive;

namespace {

// Installs the archive UI and the document store before each test, and answers message boxes with
// OK so that no prompt blocks the editor.
class TaglieArticoli : public editortest::EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        archive::ui::installa();
        docstore::installa();
        base::statoMessaggi().RispostaAutomaticaOk = true;
    }

    /// The store's switch while the editor is shown in modo.
    bool taglieAttive(RecArchivio* arc, int modo)
    {
        bool attive = false;
        // The zero-delay timer fires only once the modal editor's event loop runs, so it reads the
        // store's switch while the form is open, then closes the form so the call below returns.
        QTimer::singleShot(0, [&attive] {
            attive = docstore::statoMagazzino().TaglieAttiveOk;
            if (QWidget* f = QApplication::activeModalWidget())
                f->close();
        });
        // Insert mode opens a form for a new record; any other mode edits the current record
        // arc->PE.
        if (modo == ModoInserisci)
            (void)archive::ui::InserisciElemento(arc, false, false, nullptr, false, false);
        else
            (void)archive::ui::ModificaElemento(arc, arc->PE, modo, false, true);
        // attive stays false if the timer never ran while the editor was shown.
        return attive;
    }
};

}  // namespace

TEST_F(TaglieArticoli, Issue91_InsertingAnArticleWithTypeOrSizesSwitchesTheSizesOn)
{
    base::impostazioni().GestioneTaglie = 1;
    RecArchivio* articoli =
        &creaArchivio(AArticoli78, {{"Codice Articolo", 10, 1}, {"Taglie", 20, 51}}, {{u"A1"_s}});
    EXPECT_TRUE(taglieAttive(articoli, ModoInserisci));
    EXPECT_EQ(docstore::statoMagazzino().ArchivioTaglie, articoli);
    EXPECT_EQ(docstore::statoMagazzino().PosCampoTaglie, 2);
    // Editing an existing article leaves the switch off; here only inserting turns it on.
    EXPECT_FALSE(taglieAttive(articoli, ModoModifica));
    // Without the setting, or for another archive, they stay off.
    base::impostazioni().GestioneTaglie = 0;
    EXPECT_FALSE(taglieAttive(articoli, ModoInserisci));
    base::impostazioni().GestioneTaglie = 1;
    RecArchivio* clienti =
        &creaArchivio(AClienti7, {{"Ragione Sociale", 20, 1}, {"Taglie", 20, 51}}, {{u"R"_s}});
    // The customer archive has the same field name, yet the switch stays off.
    EXPECT_FALSE(taglieAttive(clienti, ModoInserisci));
}
