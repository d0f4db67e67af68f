#pragma once

// The small dialog that asks the title and the page of a manual index entry.

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

namespace shell::ui {

class ContrattoFinestra;

class TFormLeggiNomeLink : public QDialog {
    Q_OBJECT
public:
    explicit TFormLeggiNomeLink(QWidget* parent = nullptr);

    void imposta(const QString& nome, const QString& link);
    QString nome() const;
    QString link() const;

    /// Picks a page for the browse button; tests replace it. Empty: cancelled.
    std::function<QString(const QString& cartella, const QString& proposto)> scegliFile;

private:
    void sfoglia();

    QLineEdit* m_labeledEdit1;
    QLineEdit* m_labeledEdit2;
    QPushButton* m_incolla;
    QPushButton* m_sfoglia;
    QPushButton* m_ok;
    QPushButton* m_annulla;
};

/// Asks name and link, starting from the values given; on OK they hold what was entered.
bool LeggiNomeLink(QString& nome, QString& link);

}  // namespace shell::ui
