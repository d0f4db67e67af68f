#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "base/ui/casella_decimale.h"
#include "base/ui/casella_intero.h"
#include "platform/state_reset.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

class CaselleNumeri : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::resetAllState();
        base::setPresenter(&m_rec);
    }
    void TearDown() override
    {
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    /// Types testo over the box's text and takes it with Enter.
    template <typename Casella>
    void digita(Casella& c, const QString& testo)
    {
        c.selectAll();
        QTest::keyClicks(&c, testo);
        QTest::keyClick(&c, Qt::Key_Return);
    }

    base::RecordingPresenter m_rec;
};

// A point typed before the last digits is the program's decimal comma: Qt's boxes dropped it as a
// thousands separator, so "12.5" became 125 without a word.
TEST_F(CaselleNumeri, Issue109_ABoxReadsATypedNumberAsTheProgramReadsIt)
{
    struct Caso {
        QString digitato;
        bool letto;
        double valore;
    };
    const std::vector<Caso> decimali = {
        {u"12,5"_s, true, 12.5},     {u"12.5"_s, true, 12.5},  {u"0.5"_s, true, 0.5},
        {u"1.234"_s, true, 1.234},   {u"1 234"_s, true, 1234}, {u"-3,25"_s, true, -3.25},
        {u"1x/05/2026"_s, false, 7}, {u"31/02"_s, false, 7},   {u"03/2026"_s, false, 7},
        {u"2+3"_s, false, 7},        {u"abc"_s, false, 7},
    };
    for (const Caso& c : decimali) {
        SCOPED_TRACE(c.digitato.toStdString());
        m_rec.entries.clear();
        base::ui::CasellaDecimale box;
        box.setDecimals(8);
        box.setRange(-1e9, 1e9);
        box.setValue(7);
        box.show();
        digita(box, c.digitato);
        EXPECT_DOUBLE_EQ(box.value(), c.valore);
        EXPECT_EQ(m_rec.texts(),
                  c.letto ? QStringList()
                          : QStringList{u"Errore: Numero \""_s + c.digitato + u"\" errato"_s});
    }
    const std::vector<Caso> interi = {
        {u"12"_s, true, 12},    {u"1 5"_s, false, 7},   {u"1 234"_s, true, 1234},
        {u"12.5"_s, false, 7},  {u"12,5"_s, false, 7},  {u"03/2026"_s, false, 7},
        {u"2026x"_s, false, 7}, {u"99999"_s, false, 7}, {u" "_s, false, 7},
    };
    for (const Caso& c : interi) {
        SCOPED_TRACE(c.digitato.toStdString());
        m_rec.entries.clear();
        base::ui::CasellaIntero box;
        box.setRange(0, 9999);
        box.setValue(7);
        box.show();
        digita(box, c.digitato);
        EXPECT_EQ(box.value(), int(c.valore));
        EXPECT_EQ(m_rec.texts().size(), c.letto ? 0 : 1) << m_rec.texts().join(u'|').toStdString();
    }
}

// An arrow key over a text that is no number put the last value back without a word.
TEST_F(CaselleNumeri, Issue109_AStepOverATextThatIsNoNumberIsRefusedAsEnterIs)
{
    base::ui::CasellaIntero intero;
    intero.setRange(0, 100);
    intero.setValue(7);
    base::ui::CasellaDecimale decimale;
    decimale.setRange(0, 100);
    decimale.setValue(7);
    for (QAbstractSpinBox* box : std::initializer_list<QAbstractSpinBox*>{&intero, &decimale}) {
        m_rec.entries.clear();
        // Past the pause that keeps one error from being shown twice in a row.
        base::statoMessaggi().UltimoErrore.clear();
        box->show();
        box->selectAll();
        QTest::keyClicks(box, u"abc"_s);
        QTest::keyClick(box, Qt::Key_Up);
        EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Numero \"abc\" errato"_s});
        // A number steps as before.
        QTest::keyClick(box, Qt::Key_Up);
    }
    EXPECT_EQ(intero.value(), 8);
    EXPECT_DOUBLE_EQ(decimale.value(), 8);
}

}  // namespace
