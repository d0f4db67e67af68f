#pragma once

// The "Xml" and "Testo" pages of the electronic-invoice creation window: the invoice's
// element tree, and its text with a line and character inspector.

#include <QByteArray>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTreeWidget;

namespace docprint::ui {

class PaginaXmlFE : public QWidget {
    Q_OBJECT
public:
    explicit PaginaXmlFE(QWidget* parent = nullptr);

    /// Shows the tree of the XML under the declaration item; false when it does not parse.
    bool carica(const QByteArray& xml, QString* errore = nullptr);
    void svuota();
    void espandi(bool tutto);
    [[nodiscard]] bool espanso() const;

signals:
    void espandiCambiato(bool tutto);

private:
    QCheckBox* m_espandi = nullptr;
    QTreeWidget* m_albero = nullptr;
};

class PaginaTestoFE : public QWidget {
    Q_OBJECT
public:
    explicit PaginaTestoFE(QWidget* parent = nullptr);

    void carica(const QByteArray& xml);

private:
    void aggiornaIspettore();

    QPlainTextEdit* m_testo = nullptr;
    QSpinBox* m_riga = nullptr;
    QSpinBox* m_colonna = nullptr;
    QLineEdit* m_testoRiga = nullptr;
    QLineEdit* m_carattere = nullptr;
    QLabel* m_codice = nullptr;
};

}  // namespace docprint::ui
