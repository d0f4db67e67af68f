#include "base/ui/invio_pulsanti.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A dialog whose buttons are none of them its default one, as many of the program's are.
struct Finestra {
    QDialog dialogo;
    QLineEdit* nome = new QLineEdit(&dialogo);
    QPushButton* seleziona = new QPushButton(u"Seleziona"_s, &dialogo);
    QPushButton* annulla = new QPushButton(u"Annulla"_s, &dialogo);
    QToolButton* azzera = new QToolButton(&dialogo);
    QCheckBox* opzione = new QCheckBox(u"Anteprima"_s, &dialogo);
    QStringList premuti;

    Finestra()
    {
        auto* righe = new QHBoxLayout(&dialogo);
        for (QWidget* w :
             std::initializer_list<QWidget*>{nome, seleziona, annulla, azzera, opzione})
            righe->addWidget(w);
        for (QPushButton* b : {seleziona, annulla}) {
            b->setAutoDefault(false);
            QObject::connect(b, &QPushButton::clicked, &dialogo,
                             [this, b] { premuti << b->text(); });
        }
        QObject::connect(azzera, &QToolButton::clicked, &dialogo, [this] { premuti << u"x"_s; });
        base::ui::installaInvioPulsanti();
        base::ui::installaInvioPulsanti();
        dialogo.show();
        dialogo.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    }

    void invio(QWidget* w, Qt::Key tasto = Qt::Key_Return,
               Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        w->setFocus();
        QTest::keyClick(w, tasto, mod);
    }
};

// Enter on a button with the focus did nothing unless it was the dialog's default.
TEST(InvioPulsanti, EnterPressesTheButtonThatHasTheFocusAndNothingElse)
{
    Finestra f;
    f.invio(f.seleziona);
    f.invio(f.annulla, Qt::Key_Enter, Qt::KeypadModifier);
    f.invio(f.azzera);
    EXPECT_EQ(f.premuti, (QStringList{u"Seleziona"_s, u"Annulla"_s, u"x"_s}));

    // A box, a check box, a modifier or a disabled button: no button is pressed.
    f.premuti.clear();
    f.invio(f.nome);
    f.invio(f.opzione);
    EXPECT_FALSE(f.opzione->isChecked());
    f.invio(f.seleziona, Qt::Key_Return, Qt::ControlModifier);
    f.seleziona->setFocus();
    f.seleziona->setEnabled(false);
    QTest::keyClick(f.seleziona, Qt::Key_Return);
    EXPECT_EQ(f.premuti, QStringList());
}

}  // namespace
