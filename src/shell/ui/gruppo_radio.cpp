#include "shell/ui/gruppo_radio.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace shell::ui {

GruppoRadio::GruppoRadio(const QString& titolo, QWidget* parent)
    : QGroupBox(titolo, parent), m_gruppo(new QButtonGroup(this)), m_griglia(new QGridLayout(this))
{
    connect(m_gruppo, &QButtonGroup::idClicked, this, [this](int id) {
        if (id == m_indice)
            return;
        m_indice = id;
        emit indiceCambiato(id);
    });
}

void GruppoRadio::setVoci(const QStringList& voci)
{
    for (QRadioButton* p : m_pulsanti) {
        m_gruppo->removeButton(p);
        m_griglia->removeWidget(p);
        p->setParent(nullptr);  // out of the window at once, freed by the event loop
        p->deleteLater();
    }
    m_pulsanti.clear();
    m_voci = voci;
    m_indice = -1;
    for (int i = 0; i < int(voci.size()); ++i) {
        auto* p = new QRadioButton(voci.at(i), this);
        p->setObjectName(objectName() + u'_' + QString::number(i));
        m_gruppo->addButton(p, i);
        m_pulsanti.push_back(p);
    }
    // New buttons join the end of the window's Tab order; Tab must meet them where the group
    // stands. setTabOrder ignores a widget without focus, so the box takes it for a moment.
    const Qt::FocusPolicy politica = focusPolicy();
    setFocusPolicy(Qt::TabFocus);
    QWidget* prima = this;
    for (QRadioButton* p : m_pulsanti) {
        QWidget::setTabOrder(prima, p);
        prima = p;
    }
    setFocusPolicy(politica);
    disponi();
}

void GruppoRadio::setIndice(int indice)
{
    if (indice < -1)
        indice = -1;
    if (indice >= conteggio())
        indice = conteggio() - 1;
    if (indice == m_indice)
        return;
    m_indice = indice;
    if (indice >= 0) {
        m_pulsanti.at(indice)->setChecked(true);
    } else if (QAbstractButton* scelto = m_gruppo->checkedButton()) {
        m_gruppo->setExclusive(false);
        scelto->setChecked(false);
        m_gruppo->setExclusive(true);
    }
    emit indiceCambiato(indice);
}

void GruppoRadio::setColonne(int colonne)
{
    m_colonne = std::max(1, colonne);
    disponi();
}

QRadioButton* GruppoRadio::pulsante(int i) const
{
    return i >= 0 && i < int(m_pulsanti.size()) ? m_pulsanti.at(i) : nullptr;
}

void GruppoRadio::prendiFuoco()
{
    if (QRadioButton* p = pulsante(std::max(0, m_indice)))
        p->setFocus();
}

void GruppoRadio::disponi()
{
    // Column-major, as the radio groups fill their columns.
    const int n = int(m_pulsanti.size());
    const int perColonna = std::max(1, (n + m_colonne - 1) / m_colonne);
    for (int i = 0; i < n; ++i) {
        m_griglia->removeWidget(m_pulsanti.at(i));
        m_griglia->addWidget(m_pulsanti.at(i), i % perColonna, i / perColonna);
    }
}

}  // namespace shell::ui
