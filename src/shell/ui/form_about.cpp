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

constexpr int kLarghezza = 365;
constexpr int kAltezza = 413;

// Kilobytes with the thousands separator; a zero amount is written as nothing unless
// zeroVisibile.
QString kb(quint64 byte, bool zeroVisibile = false)
{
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
    l->setCursor(Qt::PointingHandCursor);
}

}  // namespace

StatoMemoria leggiStatoMemoria()
{
    StatoMemoria m;
    struct sysinfo info {};
    if (sysinfo(&info) == 0) {
        const quint64 unita = info.mem_unit ? info.mem_unit : 1;
        m.totaleFisica = quint64(info.totalram) * unita;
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
            const QList<QByteArray> parti = riga.simplified().split(' ');
            bool ok = false;
            const quint64 k = parti.size() >= 2 ? parti.at(1).toULongLong(&ok) : 0;
            if (ok && k * 1024 <= m.totaleFisica) {
                const quint64 swapLibero = m.disponibileVirtuale - m.disponibileFisica;
                m.disponibileFisica = k * 1024;
                m.disponibileVirtuale = m.disponibileFisica + swapLibero;
            }
        }
    }
    if (m.totaleFisica > 0)
        m.carico = int((m.totaleFisica - m.disponibileFisica) * 100 / m.totaleFisica);
    return m;
}

std::array<QString, 3> TestiMemoria(const StatoMemoria& m)
{
    const quint64 occupataFisica =
        m.totaleFisica > m.disponibileFisica ? m.totaleFisica - m.disponibileFisica : 0;
    const quint64 occupataVirtuale =
        m.totaleVirtuale > m.disponibileVirtuale ? m.totaleVirtuale - m.disponibileVirtuale : 0;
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

    ProgramIcon = etichetta(this, u"ProgramIcon"_s);
    ProgramIcon->setPixmap(iconaProgramma().pixmap(128, 128));
    ProductName = etichetta(this, u"ProductName"_s);
    QFont titolo(u"Times New Roman"_s);
    titolo.setPixelSize(48);
    titolo.setItalic(true);
    ProductName->setFont(titolo);
    ProductName->setStyleSheet(u"color: navy;"_s);
    Version = etichetta(this, u"Version"_s);
    Comments = etichetta(this, u"Comments"_s);
    QFont grassetto = Comments->font();
    grassetto.setBold(true);
    Comments->setFont(grassetto);
    Label4 = etichetta(this, u"Label4"_s);
    Label4->setFont(grassetto);
    Label4->setStyleSheet(u"color: navy;"_s);
    Label9 = etichetta(this, u"Label9"_s);
    collegamento(Label9, u"blue"_s, false);
    Label8 = etichetta(this, u"Label8"_s);
    collegamento(Label8, u"green"_s, false);
    Label8->setToolTip(u"Scrivi e-mail"_s);
    Label_acq = etichetta(this, u"Label_acq"_s);
    collegamento(Label_acq, u"red"_s, true);
    Label5 = etichetta(this, u"Label5"_s);
    Label6 = etichetta(this, u"Label6"_s);
    Label7 = etichetta(this, u"Label7"_s);
    Label6->hide();
    Label7->hide();
    CheckBox1 = new QCheckBox(u"Mostra questa finestra all'avvio del programma"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);

    for (QLabel* l : {Label9, Label8, Label_acq, Label5})
        l->installEventFilter(this);

    corpo->addWidget(ProgramIcon);
    corpo->addWidget(ProductName);
    corpo->addWidget(Version);
    corpo->addWidget(Comments);
    corpo->addSpacing(6);
    corpo->addWidget(Label4);
    corpo->addWidget(Label9);
    corpo->addWidget(Label8);
    corpo->addWidget(Label_acq);
    corpo->addStretch(1);
    corpo->addWidget(Label5);
    corpo->addWidget(Label6);
    corpo->addWidget(Label7);
    corpo->addWidget(CheckBox1, 0, Qt::AlignHCenter);

    auto* Panel2 = new PannelloPulsanti(this);
    Panel2->setObjectName(u"Panel2"_s);
    ButtonManuale = new QPushButton(u"Visualizza Manuale"_s, Panel2);
    ButtonManuale->setObjectName(u"ButtonManuale"_s);
    ButtonManuale->setToolTip(u"Consente di visualizzare il manuale del programma"_s);
    OKButton = new QPushButton(u"Chiudi"_s, Panel2);
    OKButton->setObjectName(u"OKButton"_s);
    Panel2->righe()->addWidget(ButtonManuale);
    Panel2->righe()->addStretch(1);
    Panel2->righe()->addWidget(OKButton);
    Panel2->righe()->addStretch(1);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonManuale, &QPushButton::clicked, this, &TAboutBox::visualizzaManuale);

    auto* tutto = new QVBoxLayout(this);
    tutto->setContentsMargins(0, 0, 0, 0);
    tutto->setSpacing(0);
    tutto->addLayout(corpo, 1);
    tutto->addWidget(Panel2);
}

void TAboutBox::riempi()
{
    ProductName->setText(NomeProgramma());
    Version->setText(u"Versione "_s + VersioneProgramma());
    Label_acq->setText(u"Aggiornamenti online"_s);
    Label_acq->setToolTip(u"Apre la pagina degli aggiornamenti del programma"_s);
    Label4->setText(u"Per aggiornamenti visitate il sito:"_s);
    Label9->setText(IndirizzoSitoProduttore());
    Label8->setText(IndirizzoEmailAssistenza());
    for (QLabel* l : {Label_acq, Label4, Label8, Label9, Label5})
        l->setVisible(true);
    aggiornaMemoria(false);
    Comments->setText(u"Aggiornata al "_s + DataProgramma());
    CheckBox1->setChecked(base::ultima().MostraVersioneAvvioOk);
    ButtonManuale->setVisible(true);
    // Without the help viewer the button would do nothing.
    ButtonManuale->setEnabled(bool(serviziPrincipale().ApriManuale));
}

void TAboutBox::aggiornaMemoria(bool dettagli)
{
    const std::array<QString, 3> testi = TestiMemoria(leggiStatoMemoria());
    Label5->setText(testi[0]);
    Label6->setText(testi[1]);
    Label7->setText(testi[2]);
    if (dettagli) {
        Label6->setVisible(true);
        Label7->setVisible(true);
    }
}

QString TAboutBox::OggettoEmail()
{
    return u"\"Richiesta Informazioni: "_s + statoNote().IntestazioneStudio[0] + u'"';
}

void TAboutBox::done(int esito)
{
    base::ultima().MostraVersioneAvvioOk = CheckBox1->isChecked();
    QDialog::done(esito);
}

void TAboutBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    applicaColoriTema(this);
    const QRect p = ambienteSchermo().principale;
    move(p.x() + (p.width() - width()) / 2, p.y() + (p.height() - height()) / 2);
}

bool TAboutBox::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonRelease) {
        if (oggetto == Label9) {
            apriIndirizzo(IndirizzoSitoProduttore());
            return true;
        }
        if (oggetto == Label_acq) {
            apriIndirizzo(IndirizzoPaginaAggiornamenti());
            return true;
        }
        if (oggetto == Label8) {
            QUrl url(u"mailto:"_s + IndirizzoEmailAssistenza());
            QUrlQuery query;
            query.addQueryItem(u"subject"_s, OggettoEmail());
            url.setQuery(query);
            apriIndirizzo(url.toString(QUrl::FullyEncoded));
            return true;
        }
    } else if (evento->type() == QEvent::MouseButtonDblClick && oggetto == Label5) {
        aggiornaMemoria(true);
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

void TAboutBox::visualizzaManuale()
{
    if (const auto& apri = serviziPrincipale().ApriManuale)
        apri();
    reject();
}

void ApriVersione()
{
    ApriFinestraModale({}, [](QWidget* parent) {
        auto box = std::make_unique<TAboutBox>(parent);
        box->riempi();
        return box;
    });
}

}  // namespace shell::ui
