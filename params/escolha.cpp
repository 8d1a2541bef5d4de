/*
 * Implements JanelaDeEscolha, the base dialog the list windows derive from. The constructor builds
 * the title panel, an empty body layout for a subclass's fields, the read-only single-row grid,
 * and a footer with Confirmar and Cancelar. A subclass then gives the grid its model through
 * definirModelo. Confirmar, Enter in the grid and a double click all reach confirmar, which needs
 * a current row and the subclass's aceitar before it accepts.
 */
#include "escolha.h"

#include "app/aplicacao.h"
#include "app/estilo.h"
#include "app/grade.h"
#include "app/versao.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace duduv::parametros {

JanelaDeEscolha::JanelaDeEscolha(Aplicacao& app, const QString& titulo, QWidget* pai)
    : QDialog(pai), m_app(app) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, estilo::kFundo);
    setPalette(p);
    auto* layout = new QVBoxLayout(this);
    m_titulo = estilo::painelTitulo(titulo, this);
    layout->addWidget(m_titulo);

    m_corpo = new QVBoxLayout;
    layout->addLayout(m_corpo);

    m_grade = new QTableView(this);
    m_grade->setObjectName(u"gridpesquisa"_s);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setItemDelegate(new DelegadoGrade(m_grade));
    m_grade->verticalHeader()->hide();
    m_grade->horizontalHeader()->setStretchLastSection(true);
    m_grade->installEventFilter(this);
    layout->addWidget(m_grade, 1);
    // A double click calls confirmar directly; the button and the Enter key wrap the same call in
    // m_app.protegido.
    connect(m_grade, &QTableView::doubleClicked, this, [this] { confirmar(); });

    m_rodape = new QHBoxLayout;
    m_rodape->addStretch();
    m_confirmar = new QPushButton(u"&Confirmar"_s, this);
    m_confirmar->setObjectName(u"BtnOk"_s);
    m_confirmar->setAutoDefault(false);
    m_cancelar = new QPushButton(u"Cancela&r"_s, this);
    m_cancelar->setObjectName(u"BtnCancel"_s);
    m_cancelar->setAutoDefault(false);
    m_rodape->addWidget(m_confirmar);
    m_rodape->addWidget(m_cancelar);
    layout->addLayout(m_rodape);
    connect(m_confirmar, &QPushButton::clicked, this, [this] { m_app.protegido([this] { confirmar(); }); });
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 480);
}

QString JanelaDeEscolha::legenda() const {
    return u"DUD-UV (Vrs. "_s + VersaoArquivo() + u")"_s;
}

// A virtual call made in the constructor would reach only this class's legenda, so the caption is
// set here on every show, when a subclass's override is in effect.
void JanelaDeEscolha::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    setWindowTitle(legenda());
}

// Each call adds another modelReset connection to the model given. The grid starts on row 0 as
// soon as the model is attached.
void JanelaDeEscolha::definirModelo(QAbstractItemModel* modelo) {
    m_grade->setModel(modelo);
    // A list read again starts at its first row, as a record set does.
    connect(modelo, &QAbstractItemModel::modelReset, this, [this] { irParaLinha(0); });
    irParaLinha(0);
}

int JanelaDeEscolha::linhaAtual() const {
    const QModelIndex i = m_grade->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// Does nothing without a model or on an empty one. Otherwise the row is clamped: 10 on a 4-row
// list becomes row 3, and -2 becomes row 0.
void JanelaDeEscolha::irParaLinha(int linha) {
    QAbstractItemModel* m = m_grade->model();
    if (!m || m->rowCount() == 0)
        return;
    linha = std::clamp(linha, 0, m->rowCount() - 1);
    m_grade->setCurrentIndex(m->index(linha, 0));
    m_grade->selectRow(linha);
}

// aceitar is asked only when a row is current; when it returns false, the dialog stays open.
void JanelaDeEscolha::confirmar() {
    if (linhaAtual() < 0 || !aceitar())
        return;
    accept();
}

// Return and Enter in the grid are consumed here, so the table view does not also act on them.
bool JanelaDeEscolha::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == m_grade && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            m_app.protegido([this] { confirmar(); });
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace duduv::parametros
