#include "archive/foto.h"
#include "archive/inserimento.h"
#include "archive/inserimento_vista.h"
#include "editor_fixture.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

using namespace Qt::StringLiterals;
using namespace archive;

namespace {

class InserimentoVista : public editortest::EditorTest {
protected:
    RecArchivio& clienti()
    {
        return creaArchivio(AClienti7, {{"Ragione Sociale", 20, 1, 0, 0, "", 3}, {"Città", 15, 4}},
                            {{u"R&D <srl>"_s, u"Como"_s}});
    }
};

TEST_F(InserimentoVista, EachModeHasItsCaptionWordAndSaveButton)
{
    RecArchivio& arc = clienti();
    struct Caso {
        int modo;
        bool duplica;
        QString parola, pulsante, suggerimento;
    };
    const std::vector<Caso> casi{
        {ModoInserisci, false, u"Inserisci"_s, u"&Salva"_s,
         u"Salva le modifiche. Tasto rapido F2"_s},
        {ModoInserisci, true, u"Duplica"_s, u"&Duplica"_s,
         u"Salva il tutto come un nuovo "_s + NomeElementoArchivio(&arc) + u". Tasto rapido F2"_s},
        {ModoModifica, false, u"Modifica"_s, u"&Salva"_s, u"Salva le modifiche. Tasto rapido F2"_s},
        {ModoVisualizza, false, u"Visualizza"_s, u"Ok"_s,
         u"Visualizza l'elemento successivo. Tasto rapido F2"_s},
        {ModoCancella, false, u"Cancella"_s, u"Cancella"_s, u"Cancella l'elemento visualizzato"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.parola.toStdString());
        apriEditor(arc, c.modo, c.modo == ModoInserisci ? nullptr : arc.PE);
        statoInser().DuplicaOk = c.duplica;
        const TestiModo t = TestiModoInser();
        EXPECT_EQ(t.parola, c.parola);
        EXPECT_EQ(t.pulsante, c.pulsante);
        EXPECT_EQ(t.suggerimento, c.suggerimento);
    }
}

TEST_F(InserimentoVista, RowCaptionsMarkTableAndDuplicateControlFields)
{
    RecArchivio& arc = clienti();
    arc.DatiCampi[1].EsisteTabOk = true;
    arc.DAT.ContrDuplInserOk = true;
    arc.DAT.CAMPO_EL_CONTR1 = 2;
    apriEditor(arc, ModoModifica, arc.PE);
    const DidascalieRiga prima = DidascalieRigaInser(0);
    EXPECT_EQ(prima.numero, u"1 #"_s);
    EXPECT_EQ(prima.nome, u"Ragione Sociale"_s);
    const DidascalieRiga seconda = DidascalieRigaInser(1);
    EXPECT_EQ(seconda.numero, u"2"_s);
    EXPECT_EQ(seconda.nome, u"* Città"_s);

    // A field on a page is found again from its page and row there.
    StatoInser& s = statoInser();
    s.PaginaCampoInser[1] = {2, 0};
    EXPECT_EQ(RigaPrincipaleInser(2, 0), 1);
    EXPECT_EQ(RigaPrincipaleInser(2, 1), -1);
    EXPECT_EQ(RigaPrincipaleInser(1, 0), -1);
}

TEST_F(InserimentoVista, TheInfoPanelEscapesValuesAndAMarkerColoursTheHelpText)
{
    RecArchivio& arc = clienti();
    arc.DatiCampi[2].TpInfo = 5;
    apriEditor(arc, ModoVisualizza, arc.PE);
    EXPECT_EQ(HtmlInfoInser(),
              u"Ragione Sociale: <br><span style=\"color:red\">R&amp;D "
              u"&lt;srl&gt;</span><br>Città: Como<br><br>"_s);

    const std::vector<std::pair<QString, qint64>> casi{{u"nota <ColRed>"_s, 0xD0DFFF},
                                                       {u"<ColBlue> e <ColRed>"_s, 0xD0DFFF},
                                                       {u"<ColBlue>"_s, 0xF0CAA6},
                                                       {u"<ColGreen>"_s, 0xD5FFC6},
                                                       {u"<colred>"_s, -1},
                                                       {QString(), -1}};
    for (const auto& [testo, colore] : casi) {
        SCOPED_TRACE(testo.toStdString());
        EXPECT_EQ(ColoreTestoHelpInser(testo), colore);
    }
}

TEST_F(InserimentoVista, ThePhotoIsDeletedOrWrittenOnceAfterTheSave)
{
    RecArchivio& arc = clienti();
    apriEditor(arc, ModoModifica, arc.PE);
    StatoInser& s = statoInser();
    s.elementoSalvato = arc.PE;
    s.opzioni.visFoto = true;
    const QString file = NomeFileFoto(arc, arc.PE, false);
    QDir().mkpath(QFileInfo(file).path());
    writeBytes(file, "vecchia");

    // A picture the encoder refused leaves the old photo and says so.
    FotoCambiataInser(true);
    EXPECT_TRUE(s.ModificatoInser);
    EXPECT_EQ(FileFotoDaScrivereInser(), file);
    EXPECT_FALSE(s.CopiaFotoInser);
    ScriviFotoInser(file, {});
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Errore nel salvataggio della foto: "_s + file});
    EXPECT_EQ(readBytes(file), "vecchia");
    EXPECT_TRUE(FileFotoDaScrivereInser().isEmpty());

    ScriviFotoInser(file, "jpeg");
    EXPECT_EQ(readBytes(file), "jpeg");

    // Hidden photos are not written; a deleted one is gone at once.
    s.opzioni.visFoto = false;
    FotoCambiataInser(true);
    EXPECT_TRUE(FileFotoDaScrivereInser().isEmpty());
    FotoCambiataInser(false);
    EXPECT_TRUE(FileFotoMostrataInser().isEmpty());
    EXPECT_TRUE(FileFotoDaScrivereInser().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(s.CancellaFotoInser);
}

}  // namespace
