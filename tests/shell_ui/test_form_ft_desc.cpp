#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "shell/note.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_ft_desc.h"
#include "support/control.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::control;
using namespace shell::ui;

namespace {

class FormFtDesc : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::cartelle().CartellaDatiSys = m_dir.path() + u"/"_s;
        base::cartelle().CartellaScambio = m_dir.path() + u"/"_s;
        statoUiFinestre().ambiente = [] {
            return shell::AmbienteSchermo{QRect(0, 0, 1920, 1040), QRect(0, 0, 1920, 1080),
                                          QSize(1920, 1080), QRect(100, 100, 1200, 800)};
        };
    }
    void TearDown() override { platform::resetAllState(); }

    QTemporaryDir m_dir;
};

TEST_F(FormFtDesc, ShowsTheSharedBufferAndOkWritesItBack)
{
    shell::AggiungiRigheNote(u"Prima|Seconda"_s);
    TFormFtDesc finestra;
    finestra.show();
    EXPECT_EQ(control<QPlainTextEdit>(finestra, "Memo1")->toPlainText(), u"Prima\nSeconda"_s);
    EXPECT_EQ(control<QLabel>(finestra, "Label1")->text(), u"Linee 2   car. 13"_s);
    control<QPlainTextEdit>(finestra, "Memo1")->setPlainText(u"Nuova\nriga\n"_s);
    EXPECT_EQ(control<QLabel>(finestra, "Label1")->text(), u"Linee 2   car. 11"_s);
    control<QPushButton>(finestra, "ButtonOk")->click();
    EXPECT_TRUE(finestra.confermato());
    EXPECT_EQ(shell::statoNote().Memo1, QStringList({u"Nuova"_s, u"riga"_s}));
}

TEST_F(FormFtDesc, CancelLeavesTheBuffer)
{
    shell::AggiungiRigheNote(u"Resta"_s);
    TFormFtDesc finestra;
    finestra.show();
    control<QPlainTextEdit>(finestra, "Memo1")->setPlainText(u"cambiato"_s);
    control<QPushButton>(finestra, "ButtonAnnulla")->click();
    EXPECT_FALSE(finestra.confermato());
    EXPECT_EQ(shell::statoNote().Memo1, QStringList({u"Resta"_s}));
}

TEST_F(FormFtDesc, AlignJoinsEverythingIntoOneLine)
{
    TFormFtDesc finestra;
    finestra.show();
    control<QPlainTextEdit>(finestra, "Memo1")->setPlainText(u"  Il  conto \n  di   cassa"_s);
    control<QPushButton>(finestra, "ButtonAllinea")->click();
    EXPECT_EQ(control<QPlainTextEdit>(finestra, "Memo1")->toPlainText(), u"Il conto di cassa "_s);
    finestra.hide();
}

TEST_F(FormFtDesc, FilesAreReadAndSavedWithTxtAdded)
{
    const QString letto = m_dir.filePath(u"lettera.txt"_s);
    ASSERT_TRUE(platform::writeTextLines(letto, {u"Caro cliente,"_s, u"però"_s}));
    TFormFtDesc finestra;
    finestra.show();
    QStringList cartelle;
    finestra.scegliFile = [&](const QString& cartella, bool salva) {
        cartelle << cartella;
        return salva ? m_dir.filePath(u"copia"_s) : letto;
    };
    control<QPushButton>(finestra, "ButtonLeggi")->click();
    EXPECT_EQ(control<QPlainTextEdit>(finestra, "Memo1")->toPlainText(), u"Caro cliente,\nperò"_s);
    EXPECT_EQ(shell::statoNote().ultimoFile, letto);
    control<QPushButton>(finestra, "ButtonSalva")->click();
    QFile copia(m_dir.filePath(u"copia.txt"_s));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), QByteArray("Caro cliente,\r\nper\xF2\r\n"));
    // The first dialog starts in the exchange folder, the next in the last file's folder.
    ASSERT_EQ(cartelle.size(), 2);
    EXPECT_EQ(QDir(cartelle.at(0)).canonicalPath(), QDir(m_dir.path()).canonicalPath());
    EXPECT_EQ(QDir(cartelle.at(1)).canonicalPath(), QDir(m_dir.path()).canonicalPath());
    finestra.hide();
}

TEST_F(FormFtDesc, CopyAndPasteGoThroughTheClipboard)
{
    TFormFtDesc finestra;
    finestra.show();
    control<QPlainTextEdit>(finestra, "Memo1")->setPlainText(u"da copiare"_s);
    control<QPushButton>(finestra, "ButtonCopia")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"da copiare"_s);
    QGuiApplication::clipboard()->setText(u"incollato"_s);
    control<QPushButton>(finestra, "ButtonIncolla")->click();
    EXPECT_EQ(control<QPlainTextEdit>(finestra, "Memo1")->toPlainText(), u"incollato"_s);
    finestra.hide();
}

TEST_F(FormFtDesc, WrapOptionsShowTheirCompanions)
{
    TFormFtDesc finestra;
    finestra.show();
    EXPECT_TRUE(control<QCheckBox>(finestra, "CheckBoxRipartisci")->isVisible());
    EXPECT_FALSE(control<QCheckBox>(finestra, "CheckBoxBlocca")->isVisible());
    EXPECT_EQ(control<QPlainTextEdit>(finestra, "Memo1")->lineWrapMode(),
              QPlainTextEdit::WidgetWidth);
    control<QCheckBox>(finestra, "CheckBoxMantieni")->setChecked(true);
    EXPECT_FALSE(control<QCheckBox>(finestra, "CheckBoxRipartisci")->isVisible());
    EXPECT_TRUE(control<QCheckBox>(finestra, "CheckBoxBlocca")->isVisible());
    EXPECT_EQ(control<QPlainTextEdit>(finestra, "Memo1")->lineWrapMode(), QPlainTextEdit::NoWrap);
    control<QCheckBox>(finestra, "CheckBoxMantieni")->setChecked(false);
    EXPECT_TRUE(control<QCheckBox>(finestra, "CheckBoxBlocca")->isVisible());  // stays once shown
    finestra.hide();
}

TEST_F(FormFtDesc, GeometryIsKeptByNameWithAMinimumWidth)
{
    {
        TFormFtDesc finestra;
        finestra.show();
        EXPECT_EQ(finestra.size(), QSize(1024, 768));
        finestra.move(300, 200);
        finestra.resize(200, 400);  // never narrower than 354
        EXPECT_EQ(finestra.width(), 354);
        finestra.hide();
    }
    QStringList righe;
    ASSERT_TRUE(platform::readTextLines(m_dir.filePath(u"FormFtDesc.pos"_s), righe));
    EXPECT_EQ(righe, QStringList({u"354"_s, u"400"_s, u"200"_s, u"300"_s, u"0"_s}));
}

}  // namespace
