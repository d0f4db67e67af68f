/*
 * Builds the "Versione" dialog, fills it from the program's globals and reacts to clicks on its
 * link labels. leggiStatoMemoria reads memory figures from sysinfo and then refines the available
 * physical memory from /proc/meminfo. TestiMemoria turns these figures into three lines of
 * kilobytes. The constructor only lays out the controls, so riempi must run before the box is
 * shown to set the texts and hide links whose address is empty; ApriVersione does this. Clicks
 * reach the labels through the dialog's event filter, and done stores the start-up check box
 * however the box closes.
 */
#include "shell/ui/form_about.h"

#include "base/testo.h"
#include "base/ultima.h"
#include "shell/avvio_programma.h"
#include "shell/note.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/menu.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <sys/sysinfo.h>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

// These set the dialog's fixed size in pixels; setFixedSize below keeps it from being resized.
constexpr int kLarghezza = 365;
constexpr int kAltezza = 413;

// Kilobytes with the thousands separator; a zero amount is written as nothing unless
// zeroVisibile.
QString kb(quint64 byte, bool zeroVisibile = false)
{
    // Integer division truncates. For example, 1500 bytes gives "1 kb", while 1023 bytes gives 0,
    // written as " kb", or as "0 kb" only with zeroVisibile.
    const quint64 k = byte / 1024;
    const QString numero = (k == 0 && !zeroVisibile) ? QString() : QLocale().toString(k);
    return numero + u" kb"_s;
}

QLabel* etichetta(QWidget* parent, const QString& nome)
{
    auto* l = new QLabel(parent);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignHCenter);
    return l;
}

void collegamento(QLabel* l, const QString& colore, bool grassetto)
{
    l->setStyleSheet(u"color: %1; text-decoration: underline;%2"_s.arg(
        colore, grassetto ? u" font-weight: bold;"_s : QString()));
    // The label only looks like a link; the click itself is handled in eventFilter.
    l->setCursor(Qt::PointingHandCursor);
}

}  // namespace

StatoMemoria leggiStatoMemoria()
{
    StatoMemoria m;
    // When sysinfo fails, every field stays zero. Only a zero MemAvailable then passes the bound
    // below, so the figures remain zero.
    struct sysinfo info {};
    if (sysinfo(&info) == 0) {
        // mem_unit scales every sysinfo count to bytes. A zero unit is taken as 1 so the products
        // stay meaningful.
        const quint64 unita = info.mem_unit ? info.mem_unit : 1;
        m.totaleFisica = quint64(info.totalram) * unita;
        // Free plus buffer memory is the first estimate of available physical memory. The virtual
        // figures add swap to both the total and the available amount.
        m.disponibileFisica = quint64(info.freeram + info.bufferram) * unita;
        m.totaleVirtuale = m.totaleFisica + quint64(info.totalswap) * unita;
        m.disponibileVirtuale = m.disponibileFisica + quint64(info.freeswap) * unita;
    }
    // The kernel's own estimate of what is available counts the reclaimable cache too.
    QFile meminfo(u"/proc/meminfo"_s);
    if (meminfo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QList<QByteArray> righe = meminfo.readAll().split('\n');
        for (const QByteArray& riga : righe) {
            if (!riga.startsWith("MemAvailable:"))
                continue;
            // After simplified, a line such as "MemAvailable:   8000 kB" splits into three parts,
            // so the number is part 1, read as kilobytes.
            const QList<QByteArray> parti = riga.simplified().split(' ');
            bool ok = false;
            const quint64 k = parti.size() >= 2 ? parti.at(1).toULongLong(&ok) : 0;
            // A value above total RAM is ignored. Free swap is taken out before the physical
            // figure changes and added back afterwards, so the available virtual memory keeps its
            // swap share.
            if (ok && k * 1024 <= m.totaleFisica) {
                const quint64 swapLibero = m.disponibileVirtuale - m.disponibileFisica;
                m.disponibileFisica = k * 1024;
                m.disponibileVirtuale = m.disponibileFisica + swapLibero;
            }
        }
    }
    // The load is the used share in whole percent, truncated. For example, 8 GiB total with 2 GiB
    // available gives 6*100/8 = 75. A zero total leaves it at 0 instead of dividing by zero.
    if (m.totaleFisica > 0)
        m.carico = int((m.totaleFisica - m.disponibileFisica) * 100 / m.totaleFisica);
    return m;
}

std::array<QString, 3> TestiMemoria(const StatoMemoria& m)
{
    // The used amounts are clamped at zero instead of wrapping around in unsigned subtraction.
    const quint64 occupataFisica =
        m.totaleFisica > m.disponibileFisica ? m.totaleFisica - m.disponibileFisica : 0;
    const quint64 occupataVirtuale =
        m.totaleVirtuale > m.disponibileVirtuale ? m.totaleVirtuale - m.disponibileVirtuale : 0;
    // Only the second line prints a zero available amount as "0 kb"; the others leave the number
    // empty before " kb".
    return {
        u"Memoria: "_s + kb(m.totaleFisica) + u"  (usata "_s + QString::number(m.carico) + u" %)"_s,
        u"Disp. "_s + kb(m.disponibileFisica, true) + u" occ "_s + kb(occupataFisica),
        u"Virt d "_s + kb(m.disponibileVirtuale) + u" t "_s + kb(m.totaleVirtuale) + u"  o "_s +
            kb(occupataVirtuale),
    };
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"AboutBox"_s);
    setWindowTitle(u"Versione"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(kLarghezza, kAltezza);

    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(12, 10, 12, 6);
    corpo->setSpacing(3);

    m_programIcon = etichetta(this, u"ProgramIcon"_s);
    m_programIcon->setPixmap(iconaProgramma().pixmap(128, 128));
    m_productName = etichetta(this, u"ProductName"_s);
    QFont titolo(u"Times New Roman"_s);
    titolo.setPixelSize(48);
    titolo.setItalic(true);
    m_productName->setFont(titolo);
    m_productName->setStyleSheet(u"color: navy;"_s);
    m_version = etichetta(this, u"Version"_s);
    m_comments = etichetta(this, u"Comments"_s);
    QFont grassetto = m_comments->font();
    grassetto.setBold(true);
    m_comments->setFont(grassetto);
    m_label4 = etichetta(this, u"Label4"_s);
    m_label4->setFont(grassetto);
    m_label4->setStyleSheet(u"color: navy;"_s);
    m_label9 = etichetta(this, u"Label9"_s);
    collegamento(m_label9, u"blue"_s, false);
    m_label8 = etichetta(this, u"Label8"_s);
    collegamento(m_label8, u"green"_s, false);
    m_label8->setToolTip(u"Scrivi e-mail"_s);
    m_labelAcq = etichetta(this, u"Label_acq"_s);
    collegamento(m_labelAcq, u"red"_s, true);
    m_label5 = etichetta(this, u"Label5"_s);
    m_label6 = etichetta(this, u"Label6"_s);
    m_label7 = etichetta(this, u"Label7"_s);
    // The two detailed memory lines stay hidden until Label5 is double-clicked.
    m_label6->hide();
    m_label7->hide();
    m_checkBox1 = new QCheckBox(u"Mostra questa finestra all'avvio del programma"_s, this);
    m_checkBox1->setObjectName(u"CheckBox1"_s);

    // Only these four labels answer the mouse; eventFilter tells them apart by pointer.
    for (QLabel* l : {m_label9, m_label8, m_labelAcq, m_label5})
        l->installEventFilter(this);

    corpo->addWidget(m_programIcon);
    corpo->addWidget(m_productName);
    corpo->addWidget(m_version);
    corpo->addWidget(m_comments);
    corpo->addSpacing(6);
    corpo->addWidget(m_label4);
    corpo->addWidget(m_label9);
    corpo->addWidget(m_label8);
    corpo->addWidget(m_labelAcq);
    corpo->addStretch(1);
    corpo->addWidget(m_label5);
    corpo->addWidget(m_label6);
    corpo->addWidget(m_label7);
    corpo->addWidget(m_checkBox1, 0, Qt::AlignHCenter);

    auto* Panel2 = new PannelloPulsanti(this);
    Panel2->setObjectName(u"Panel2"_s);
    m_buttonManuale = new QPushButton(u"Visualizza Manuale"_s, Panel2);
    m_buttonManuale->setObjectName(u"ButtonManuale"_s);
    m_buttonManuale->setToolTip(u"Consente di visualizzare il manuale del programma"_s);
    // Turning off auto-default leaves Enter to "Chiudi", the default button, rather than to the
    // manual button.
    m_buttonManuale->setAutoDefault(false);
    m_oKButton = new QPushButton(u"Chiudi"_s, Panel2);
    m_oKButton->setObjectName(u"OKButton"_s);
    m_oKButton->setDefault(true);
    // "Chiudi" sits in the middle of the window's width, whatever the width of the button on
    // its left: both share one cell, each with its own alignment.
    auto* bottoni = new QGridLayout;
    bottoni->setContentsMargins(0, 0, 0, 0);
    bottoni->addWidget(m_buttonManuale, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    bottoni->addWidget(m_oKButton, 0, 0, Qt::AlignHCenter | Qt::AlignVCenter);
    Panel2->righe()->addLayout(bottoni, 1);
    // Chiudi closes through reject, which also passes through done.
    connect(m_oKButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buttonManuale, &QPushButton::clicked, this, &TAboutBox::visualizzaManuale);

    auto* tutto = new QVBoxLayout(this);
    tutto->setContentsMargins(0, 0, 0, 0);
    tutto->setSpacing(0);
    tutto->addLayout(corpo, 1);
    tutto->addWidget(Panel2);
}

void TAboutBox::riempi()
{
    m_productName->setText(NomeProgramma());
    m_version->setText(u"Versione "_s + VersioneProgramma());
    m_labelAcq->setText(u"Aggiornamenti online"_s);
    m_labelAcq->setToolTip(u"Apre la pagina degli aggiornamenti del programma"_s);
    m_label4->setText(u"Per aggiornamenti visitate il sito:"_s);
    m_label9->setText(IndirizzoSitoProduttore());
    m_label8->setText(IndirizzoEmailAssistenza());
    for (QLabel* l : {m_labelAcq, m_label4, m_label8, m_label9, m_label5})
        l->setVisible(true);
    // An address that is not set is no link.
    m_labelAcq->setVisible(!IndirizzoPaginaAggiornamenti().isEmpty());
    // The heading Label4 follows the site address, so it hides together with Label9.
    m_label4->setVisible(!IndirizzoSitoProduttore().isEmpty());
    m_label9->setVisible(!IndirizzoSitoProduttore().isEmpty());
    m_label8->setVisible(!IndirizzoEmailAssistenza().isEmpty());
    // With false, only the memory texts are refreshed; the two detailed lines keep their
    // visibility.
    aggiornaMemoria(false);
    m_comments->setText(u"Aggiornata al "_s + DataProgramma());
    m_checkBox1->setChecked(base::ultima().MostraVersioneAvvioOk);
    m_buttonManuale->setVisible(true);
    // Without the help viewer the button would do nothing.
    m_buttonManuale->setEnabled(bool(serviziPrincipale().ApriManuale));
}

void TAboutBox::aggiornaMemoria(bool dettagli)
{
    const std::array<QString, 3> testi = TestiMemoria(leggiStatoMemoria());
    m_label5->setText(testi[0]);
    m_label6->setText(testi[1]);
    m_label7->setText(testi[2]);
    if (dettagli) {
        m_label6->setVisible(true);
        m_label7->setVisible(true);
    }
}

QString TAboutBox::OggettoEmail()
{
    // The subject is the fixed request text followed by element 0 of IntestazioneStudio, and the
    // whole subject is wrapped in literal double quotes.
    return u"\"Richiesta Informazioni: "_s + statoNote().IntestazioneStudio[0] + u'"';
}

void TAboutBox::done(int esito)
{
    // Every way of closing passes through done, including Chiudi, the manual button and the
    // title-bar close. So the check box is stored each time.
    base::ultima().MostraVersioneAvvioOk = m_checkBox1->isChecked();
    QDialog::done(esito);
}

void TAboutBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Theme colours are applied again on every show, after the base class has handled the event.
    applicaColoriTema(this);
    const QRect p = ambienteSchermo().principale;
    // This centres the box on the main screen area. It adds the area's origin, so the box is
    // placed correctly even when the area does not start at 0,0.
    move(p.x() + (p.width() - width()) / 2, p.y() + (p.height() - height()) / 2);
}

bool TAboutBox::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Links react on button release, and returning true keeps the event from reaching the label
    // itself.
    if (evento->type() == QEvent::MouseButtonRelease) {
        if (oggetto == m_label9) {
            apriIndirizzo(IndirizzoSitoProduttore());
            return true;
        }
        if (oggetto == m_labelAcq) {
            apriIndirizzo(IndirizzoPaginaAggiornamenti());
            return true;
        }
        if (oggetto == m_label8) {
            // The subject is added as a query item and the URL is fully encoded, so its spaces and
            // quotes become percent escapes.
            QUrl url(u"mailto:"_s + IndirizzoEmailAssistenza());
            QUrlQuery query;
            query.addQueryItem(u"subject"_s, OggettoEmail());
            url.setQuery(query);
            apriIndirizzo(url.toString(QUrl::FullyEncoded));
            return true;
        }
    } else if (evento->type() == QEvent::MouseButtonDblClick && oggetto == m_label5) {
        aggiornaMemoria(true);
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

void TAboutBox::visualizzaManuale()
{
    // The box closes whether or not the manual routine is installed.
    if (const auto& apri = serviziPrincipale().ApriManuale)
        apri();
    reject();
}

void ApriVersione()
{
    // riempi runs inside the factory, so the box is filled before ApriFinestraModale shows it.
    ApriFinestraModale({}, [](QWidget* parent) {
        auto box = std::make_unique<TAboutBox>(parent);
        box->riempi();
        return box;
    });
}

}  // namespace shell::ui
