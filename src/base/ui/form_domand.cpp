/*
 * A fixed-width modal box that asks a Si/No/Tutti/Annulla question or shows a message with Ok,
 * laid out by hand from design measures that px multiplies by the window scale. PresenterDialoghi
 * builds a new box for each call, prepares it as a question or a message, centres and runs it,
 * then reads back the answer code (1 for Si or Ok, 2 No, 3 Tutti, 0 for Annulla, Esc or closing)
 * and the "Non visualizzare" tick. Each preparation ends in adattaAltezza, which sizes the box for
 * its text and calls disponi to place everything.
 */
#include "base/ui/form_domand.h"

#include "base/finestre.h"
#include "base/ui/colori.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <cmath>

using namespace Qt::StringLiterals;

namespace base::ui {

namespace {

// Pixel measures at scale 1, each used through px; the button positions are 86 apart (81 wide plus
// a 5 px gap): 28, 114, 200, 286.
constexpr int kLarghezza = 392;
constexpr int kAltezza = 230;
constexpr int kAltezzaPanel = 41;
constexpr int kLarghezzaBottone = 81;
constexpr int kAltezzaBottone = 25;
constexpr int kIcona = 48;
constexpr int kXSi = 28;
constexpr int kXNo = 114;
constexpr int kXTutti = 200;
constexpr int kXAnnulla = 286;
constexpr int kYTesto = 62;
constexpr int kMargine = 8;
constexpr int kAltezzaCheck = 22;

QLabel* nuovaIcona(QWidget* parent, const QString& name, QStyle::StandardPixmap sp, int lato)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setPixmap(parent->style()->standardIcon(sp).pixmap(lato, lato));
    l->setFixedSize(lato, lato);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

}  // namespace

TFormDomand::TFormDomand(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint)
{
    setObjectName(u"FormDomand"_s);
    setModal(true);
    setSizeGripEnabled(false);
    // The box lays its controls out by hand: the window scale reaches every measure.
    m_scala = ScalaFinestreAttiva();
    if (m_scala != 1.0) {
        QFont f = font();
        f.setPointSizeF(f.pointSizeF() * m_scala);
        setFont(f);
    }

    m_label = new QLabel(this);
    m_label->setObjectName(u"Label1"_s);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    // Texts are shown as they are: "<" or "&" in a message is never markup.
    m_label->setTextFormat(Qt::PlainText);

    m_imageDomanda = nuovaIcona(this, u"Image1_pi"_s, QStyle::SP_MessageBoxQuestion, px(kIcona));
    m_imageOk = nuovaIcona(this, u"Image_Ok"_s, QStyle::SP_MessageBoxInformation, px(kIcona));
    m_imageAvviso = nuovaIcona(this, u"Image_fr"_s, QStyle::SP_MessageBoxWarning, px(kIcona));
    m_imageErrore = nuovaIcona(this, u"Image_Er"_s, QStyle::SP_MessageBoxCritical, px(kIcona));
    m_imageOk->hide();
    m_imageAvviso->hide();
    m_imageErrore->hide();

    m_letto = new QCheckBox(u"Messaggio letto"_s, this);
    m_letto->setObjectName(u"CheckBox1"_s);
    m_letto->setChecked(true);
    m_nonVisualizzare = new QCheckBox(u"Non visualizzare più questo messaggio"_s, this);
    m_nonVisualizzare->setObjectName(u"CheckBox2"_s);
    m_nonVisualizzare->setToolTip(
        u"Se spuntato viene modificato il parametro che regola la visualizzazione di questo "
        u"messaggio . Il messaggio non verrà più visualizzato finché non si riattiva il "
        u"parametro."_s);

    m_panel = new SfondoGradiente(this);
    m_panel->setObjectName(u"Panel1n"_s);
    m_si = nuovoBottone(u"Button1_si"_s, u"&Si"_s, kXSi);
    m_no = nuovoBottone(u"Button2_no"_s, u"&No"_s, kXNo);
    m_tutti = nuovoBottone(u"Button3_tutti"_s, u"&Tutti"_s, kXTutti);
    m_annulla = nuovoBottone(u"Button4_annulla"_s, u"&Annulla"_s, kXAnnulla);

    connect(m_si, &QPushButton::clicked, this, [this] { rispondi(1); });
    connect(m_no, &QPushButton::clicked, this, [this] { rispondi(2); });
    connect(m_tutti, &QPushButton::clicked, this, [this] { rispondi(3); });
    connect(m_annulla, &QPushButton::clicked, this, [this] { rispondi(0); });
    // Ok waits for "Messaggio letto", so unticking it disables Si/Ok.
    connect(m_letto, &QCheckBox::toggled, m_si, &QPushButton::setEnabled);

    setFixedSize(px(kLarghezza), px(kAltezza));
    disponi();
}

int TFormDomand::px(int misura) const
{
    // Rounds to the nearest pixel: at scale 1.25 the width 81 becomes 101.25, hence 101.
    return int(std::lround(misura * m_scala));
}

QPushButton* TFormDomand::nuovoBottone(const QString& name, const QString& text, int x)
{
    auto* b = new QPushButton(text, m_panel);
    b->setObjectName(name);
    // Buttons are centred in the panel's height: px(41 - 25) / 2 is 8 at scale 1 and 12 at scale
    // 1.5.
    b->setGeometry(px(x), px(kAltezzaPanel - kAltezzaBottone) / 2, px(kLarghezzaBottone),
                   px(kAltezzaBottone));
    return b;
}

void TFormDomand::impostaTitolo(const QString& title)
{
    // Without a title the caption stays empty: Qt would put the program's name there.
    setWindowTitle(title.isEmpty() ? u" "_s : title);
}

void TFormDomand::sposta(QPushButton* b, int x)
{
    b->move(px(x), b->y());
}

void TFormDomand::preparaDomanda(const QString& title, const QString& text, bool showAll,
                                 bool showCancel, bool showDontShowAgain)
{
    impostaTitolo(title);
    m_label->setText(text);
    m_si->setText(u"&Si"_s);
    sposta(m_si, kXSi);
    m_no->setVisible(true);
    m_tutti->setVisible(showAll);
    m_annulla->setVisible(showCancel);
    // Visible buttons stay packed to the right.
    sposta(m_tutti, kXTutti);
    // With neither Tutti nor Annulla, No goes to 286; with only one of them, No goes to 162 (200 -
    // 38), and without Annulla Tutti moves to 286. So in every case the last button shown ends at
    // 286.
    if (!showAll && !showCancel) {
        sposta(m_no, kXAnnulla);
    } else if (!showAll) {
        sposta(m_no, kXTutti - 38);
    } else if (!showCancel) {
        sposta(m_no, kXTutti - 38);
        sposta(m_tutti, kXAnnulla);
    } else {
        sposta(m_no, kXNo);
    }
    m_imageDomanda->setVisible(true);
    m_imageOk->hide();
    m_imageAvviso->hide();
    m_imageErrore->hide();
    // Reset to 0 so that closing the window, which does not go through rispondi, gives 0.
    m_risposta = 0;
    m_letto->setChecked(true);
    // A question never asks for read confirmation: the tick is hidden and checked, and Si is
    // enabled outright.
    m_letto->hide();
    m_si->setEnabled(true);
    m_nonVisualizzare->setChecked(false);
    m_nonVisualizzare->setVisible(showDontShowAgain);
    adattaAltezza();
}

void TFormDomand::preparaMessaggio(const QString& title, const QString& text, bool readConfirmation,
                                   bool showDontShowAgain)
{
    impostaTitolo(title);
    m_label->setText(text);
    m_si->setText(u"&Ok"_s);
    m_no->hide();
    m_tutti->hide();
    m_annulla->hide();
    m_imageDomanda->hide();
    const QString upper = text.toUpper();
    // An error titled as such shows its icon whatever its text says.
    const bool errore = upper.contains(u"ERROR"_s) || title.toUpper().contains(u"ERROR"_s);
    // The error test comes first: "Attenzione, errore di rete" contains ERROR once upper-cased and
    // shows the error icon, not the warning. ATTENZION is looked for in the text only, never in
    // the title.
    const bool avviso = !errore && upper.contains(u"ATTENZION"_s);
    m_imageErrore->setVisible(errore);
    m_imageAvviso->setVisible(avviso);
    m_imageOk->setVisible(!errore && !avviso);
    // Ok alone is centred: (392 - 81) / 2 = 155.
    sposta(m_si, (kLarghezza - kLarghezzaBottone) / 2);
    m_risposta = 0;
    m_letto->setVisible(readConfirmation);
    m_letto->setChecked(!readConfirmation);
    // Set directly as well, because setChecked sends no toggled signal when the tick does not
    // change, so the connection alone could leave Ok in its previous state.
    m_si->setEnabled(m_letto->isChecked());
    m_nonVisualizzare->setChecked(false);
    m_nonVisualizzare->setVisible(showDontShowAgain);
    adattaAltezza();
}

bool TFormDomand::nonVisualizzarePiu() const
{
    return m_nonVisualizzare->isChecked();
}

void TFormDomand::rispondi(int code)
{
    m_risposta = code;
    // Only 0 rejects; exec gives Accepted for 1, 2 and 3, and risposta() tells them apart.
    done(code == 0 ? QDialog::Rejected : QDialog::Accepted);
}

void TFormDomand::keyPressEvent(QKeyEvent* event)
{
    // Esc is the key of "&Annulla" alone: a box without it (a Si/No question, a message) waits
    // for an answer, and the title bar's close button still gives 0.
    if (event->matches(QKeySequence::Cancel)) {
        if (m_annulla->isVisibleTo(this) && m_annulla->isEnabled())
            m_annulla->click();
        // Accepted even when Annulla is not shown, so QDialog's own Esc handling, which would
        // reject, never runs.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A long text makes the window taller instead of being cut off.
void TFormDomand::adattaAltezza()
{
    // The text is measured at the width disponi gives the label, so the height found fits the
    // label exactly.
    const int larghezzaTesto = px(kLarghezza - 2 * kMargine);
    const QRect needed = QFontMetrics(m_label->font())
                             .boundingRect(QRect(0, 0, larghezzaTesto, 100000),
                                           Qt::AlignCenter | Qt::TextWordWrap, m_label->text());
    // The space not used by text is the icon band above it, a margin, both check rows (shown or
    // not), a 2 px gap and the panel. At scale 1 this is 157, so a text 120 px high gives a box
    // 277 px high instead of 230.
    const int altroSpazio = px(kYTesto + kMargine + 2 * kAltezzaCheck + 2 + kAltezzaPanel);
    int altezza = qMax(px(kAltezza), needed.height() + altroSpazio);
    if (const QScreen* screen = this->screen())
        altezza = qMin(altezza, qMax(px(kAltezza), screen->availableGeometry().height() - 80));
    setFixedSize(px(kLarghezza), altezza);
    // Called directly because setFixedSize sends no resize event when the size stays the same.
    disponi();
}

void TFormDomand::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    disponi();
}

void TFormDomand::disponi()
{
    const int w = width();
    const int h = height();
    const int margine = px(kMargine);
    const int yTesto = px(kYTesto);
    const int altezzaCheck = px(kAltezzaCheck);
    const int altezzaPanel = px(kAltezzaPanel);
    const int xIcona = (w - px(kIcona)) / 2;
    for (QLabel* icona : {m_imageDomanda, m_imageOk, m_imageAvviso, m_imageErrore})
        icona->move(xIcona, margine);
    m_panel->setGeometry(0, h - altezzaPanel, w, altezzaPanel);
    // The check rows sit just above the panel with a 2 px gap: at a height of 230, the "non
    // visualizzare" row is at 165 and the "letto" row at 143, and the label gets 143 - 8 - 62 = 73
    // px. At 277 the label gets 120 px, matching adattaAltezza.
    const int yCheck2 = h - altezzaPanel - altezzaCheck - px(2);
    const int yCheck1 = yCheck2 - altezzaCheck;
    m_nonVisualizzare->setGeometry(margine * 2, yCheck2, w - margine * 4, altezzaCheck);
    m_letto->setGeometry(margine * 2, yCheck1, w - margine * 4, altezzaCheck);
    m_label->setGeometry(margine, yTesto, w - 2 * margine, yCheck1 - margine - yTesto);
}

void PresenterDialoghi::beep()
{
    QApplication::beep();
}

int PresenterDialoghi::ask(const QString& title, const QString& text, bool showAll, bool showCancel,
                           bool* dontShowAgain)
{
    TFormDomand form(QApplication::activeWindow());
    // A non-null dontShowAgain both shows the tick and receives its state after exec.
    form.preparaDomanda(title, text, showAll, showCancel, dontShowAgain != nullptr);
    CentraSullaPrincipaleBase(&form);
    form.exec();
    if (dontShowAgain)
        *dontShowAgain = form.nonVisualizzarePiu();
    return form.risposta();
}

void PresenterDialoghi::message(const QString& title, const QString& text, bool readConfirmation,
                                bool* dontShowAgain)
{
    TFormDomand form(QApplication::activeWindow());
    form.preparaMessaggio(title, text, readConfirmation, dontShowAgain != nullptr);
    CentraSullaPrincipaleBase(&form);
    form.exec();
    if (dontShowAgain)
        *dontShowAgain = form.nonVisualizzarePiu();
}

void installaPresenterDialoghi()
{
    // The presenter is static, so the pointer given to setPresenter stays valid to the end of the
    // program; calling this again registers the same object.
    static PresenterDialoghi presenter;
    base::setPresenter(&presenter);
}

}  // namespace base::ui
