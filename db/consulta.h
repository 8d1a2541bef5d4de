#pragma once

#include "decimal.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

Q_DECLARE_METATYPE(duduv::Decimal)

namespace duduv {

class Consulta;

// One row of a Consulta, as a row filter sees it.
class LinhaConsulta {
public:
    LinhaConsulta(const Consulta& consulta, qsizetype linha) : m_consulta(consulta), m_linha(linha) {}
    QVariant valor(QStringView campo) const;
    QString texto(QStringView campo) const;

private:
    const Consulta& m_consulta;
    qsizetype m_linha;
};

// A statement's whole result held in memory and walked there, with a client-side row
// filter. Numbers come back exact (Decimal), never as binary doubles, except columns the
// database itself holds as DOUBLE PRECISION.
class Consulta {
public:
    explicit Consulta(QString conexao = QStringLiteral("FBConnection"));

    // Runs the statement and fetches every row; raises ErroBanco when it is refused.
    void abrir(const QString& comando);
    // Runs the statement and makes each row the current one as it is fetched, the filter
    // applied, calling `aCadaLinha` until it returns false or the rows end. Only that row is
    // held: for a large result read once, from start to end. Afterwards the result is
    // empty.
    void percorrer(const QString& comando, const std::function<bool()>& aCadaLinha);
    void fechar();
    bool aberta() const { return m_aberta; }
    const QString& comando() const { return m_comando; }

    QStringList campos() const { return m_campos; }
    int indice(QStringView campo) const; // -1 when the result has no such column
    bool temCampo(QStringView campo) const { return indice(campo) >= 0; }

    // Visible rows (after the filter) and the cursor over them.
    qsizetype quantidade() const { return static_cast<qsizetype>(m_visiveis.size()); }
    bool vazia() const { return m_visiveis.empty(); }
    void primeiro() { m_cursor = 0; }
    void proximo() { ++m_cursor; }
    bool fim() const { return m_cursor >= quantidade(); }
    qsizetype posicao() const { return m_cursor; }
    void irPara(qsizetype posicao) { m_cursor = posicao; }

    // Values of the current row. Asking for a column the result lacks raises Erro.
    QVariant valor(QStringView campo) const;
    bool nulo(QStringView campo) const { return valor(campo).isNull(); }
    // The value as the accounting product shows it: dates dd/mm/yyyy, numbers with a
    // comma and no thousands separator, texts untrimmed, null as empty.
    QString texto(QStringView campo) const;
    Decimal decimal(QStringView campo) const; // null gives 0
    qint64 inteiro(QStringView campo) const;  // null gives 0
    QDate data(QStringView campo) const;      // null gives an invalid date

    using Filtro = std::function<bool(const LinhaConsulta&)>;
    void filtrar(Filtro filtro);
    void removerFiltro();
    bool filtrada() const { return static_cast<bool>(m_filtro); }

    // Raw access, for the row filters.
    QVariant valorNaLinha(qsizetype linhaBruta, int coluna) const;
    // The stored row a visible row stands for (a grid's row under a filter).
    qsizetype linhaBruta(qsizetype visivel) const { return m_visiveis[static_cast<size_t>(visivel)]; }

    static QString textoDe(const QVariant& valor);

    // Hands every statement a Consulta runs to `observador` before it runs, until an empty
    // function replaces it: how a benchmark lists the statements of a run to time them
    // alone. Not for the program itself.
    static void observar(std::function<void(const QString&)> observador);

private:
    class Leitor;
    int indiceObrigatorio(QStringView campo) const;
    void refazerVisiveis();

    QString m_conexao;
    QString m_comando;
    bool m_aberta = false;
    QStringList m_campos;
    QHash<QString, int> m_indices; // upper-case name -> column
    std::vector<QVariantList> m_linhas;
    std::vector<qsizetype> m_visiveis;
    qsizetype m_cursor = 0;
    Filtro m_filtro;
};

} // namespace duduv
