// Enter in the analysis windows, each opened from the main window on the walk data: a field,
// a list or a grid takes the key as its own, and no command of the window runs by it.

#include "analysis_ui/programma_analisi.h"
#include "report/ui/griglia_widget.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

class InvioFinestreAnalisi : public analisitest::ProgrammaAnalisi {};

/// The window's controls that take typing or keys for a choice: edits, number and date boxes,
/// drop-down lists, lists and grids (the edit inside a box or a list is the box's own).
QList<QWidget*> controlliDiInserimento(QWidget& finestra)
{
    QList<QWidget*> controlli;
    for (QWidget* w : finestra.findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus)
            continue;
        const QWidget* padre = w->parentWidget();
        if (qobject_cast<QLineEdit*>(w) &&
            (qobject_cast<const QAbstractSpinBox*>(padre) || qobject_cast<const QComboBox*>(padre)))
            continue;
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
            qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w))
            controlli << w;
    }
    return controlli;
}

// The monthly balances, the balance by code, the search and the data analysis made their
// "Calcola", "Ricerca" or "Elabora" the dialog's default button: Enter in the grid or in a
// field ran it, and the monthly balances lost the month the cursor stood on.
TEST_F(InvioFinestreAnalisi, Issue109_EnterInAFieldOrGridRunsNoCommand)
{
    struct Finestra {
        const char* comando;
        const char* nome;
    };
    const std::vector<Finestra> finestre{
        {"SaldiMensili1", "FormpSalMen"}, {"Bilancio1", "FormpBilanc"},
        {"Ricerca1", "FormpRicerc"},      {"Grafici1", "FormpStat"},
        {"SaldiTotali1", "FormpSalTot"},
    };
    for (const Finestra& k : finestre) {
        SCOPED_TRACE(k.comando);
        QStringList premuti;
        QStringList provati;
        quandoAperta(QString::fromLatin1(k.nome), [&](QWidget& f) {
            QApplication::setActiveWindow(&f);
            for (QPushButton* b : f.findChildren<QPushButton*>())
                QObject::connect(b, &QPushButton::clicked, &f,
                                 [&premuti, b] { premuti << b->objectName(); });
            for (QWidget* w : controlliDiInserimento(f)) {
                w->setFocus();
                QTest::keyClick(w, Qt::Key_Return);
                QTest::keyClick(w, Qt::Key_Enter);
                provati << w->objectName();
                // A popup the key opened (a drop-down list) closes again.
                if (QWidget* p = QApplication::activePopupWidget())
                    p->close();
            }
            chiudi(f);
        });
        comando(QString::fromLatin1(k.comando));
        EXPECT_FALSE(provati.isEmpty());
        EXPECT_TRUE(premuti.isEmpty()) << "pressed " << premuti.join(u' ').toStdString()
                                       << " among " << provati.join(u' ').toStdString();
    }
    EXPECT_TRUE(altre.isEmpty()) << altre.join(u'|').toStdString();
}

// Enter on a month of the monthly balances keeps the month chosen and its sheet command, and
// shows the figures of the last "Calcola": a movement written since shows only after it.
TEST_F(InvioFinestreAnalisi, Issue109_EnterInTheMonthlyGridKeepsTheMonthAndTheFigures)
{
    movimenti(3, {{5, 100, u"Incasso"_s, u"E0001"_s}});
    QStringList visti;
    quandoAperta(u"FormpSalMen"_s, [&](QWidget& f) {
        QApplication::setActiveWindow(&f);
        auto* g = f.findChild<QTableWidget*>(u"JvSg"_s);
        auto* scheda = f.findChild<QPushButton*>(u"JvXPButton1"_s);
        const auto stato = [&] {
            return QString::number(g->currentRow()) + u' ' +
                   (scheda->isVisible() ? scheda->text() : u"-"_s) + u' ' +
                   report::ui::GrigliaWidget(g).cell(1, 3).trimmed();
        };
        g->setFocus();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(2, 1)).center());
        visti << stato();
        movimenti(3, {{5, 100, u"Incasso"_s, u"E0001"_s}, {6, 50, u"Incasso"_s, u"E0001"_s}});
        QTest::keyClick(g, Qt::Key_Return);
        visti << stato();
        QTest::mouseClick(f.findChild<QPushButton*>(u"BitBtn1"_s), Qt::LeftButton);
        visti << stato();
        chiudi(f);
    });
    comando(u"SaldiMensili1"_s);
    EXPECT_EQ(visti, (QStringList{u"2 Vis. P.N. di Marzo 100,00"_s,
                                  u"2 Vis. P.N. di Marzo 100,00"_s, u"12 - 150,00"_s}));
}

}  // namespace
