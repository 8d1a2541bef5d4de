#pragma once

#include "cds.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <type_traits>

namespace duduv {

class Consulta;
class TdmGerador;
struct Contexto;

// The row a file's record is made from: the current row of the query (or the values a
// generator computed), the record being filled and the run. Layout functions and per-row
// checks read it.
class Linha {
public:
    Linha(TdmGerador& g, const Consulta& consulta, Cds& registro)
        : m_g(g), m_consulta(&consulta), m_registro(registro) {}
    Linha(TdmGerador& g, const QHash<QString, QString>& valores, Cds& registro)
        : m_g(g), m_valores(&valores), m_registro(registro) {}

    // A column's value as the accounting product shows it (Consulta::texto).
    QString texto(QStringView coluna) const;
    QString operator[](QStringView coluna) const { return texto(coluna); }
    // The query row; only for rows read from a query.
    const Consulta& consulta() const;

    // The record as filled so far.
    Cds& registro() const { return m_registro; }
    TdmGerador& gerador() const { return m_g; }
    const Contexto& ctx() const;
    void LOG(QStringView tipo, const QString& problema, const QString& correcao) const;

private:
    TdmGerador& m_g;
    const Consulta* m_consulta = nullptr;
    const QHash<QString, QString>* m_valores = nullptr;
    Cds& m_registro;
};

// Where an element's raw value comes from: a column of the row, a constant or a small
// function of the row. A function may answer "no value" (std::nullopt): the element is
// then left unset.
class Fonte {
public:
    using Funcao = std::function<std::optional<QString>(const Linha&)>;

    Fonte(const char16_t* coluna) : m_coluna(QString::fromUtf16(coluna)) {}
    Fonte(QString coluna) : m_coluna(std::move(coluna)) {}
    template <typename F>
    requires std::is_invocable_v<const F&, const Linha&> Fonte(F funcao) {
        if constexpr (std::is_convertible_v<std::invoke_result_t<const F&, const Linha&>, QString>)
            m_funcao = [f = std::move(funcao)](const Linha& l) -> std::optional<QString> {
                return QString(f(l));
            };
        else
            m_funcao = std::move(funcao);
    }

    std::optional<QString> valor(const Linha& linha) const;
    const QString& coluna() const { return m_coluna; }

private:
    QString m_coluna;
    Funcao m_funcao;
};

// A fixed value.
Fonte constante(QString valor);

// The value kinds of Ret ("I", "S", "V", "D"); a value of kind kComoEsta is stored as given
// (cut to the element's width): constants and numbers composed elsewhere.
inline constexpr char16_t kComoEsta = u'-';
// The width of an integer field.
inline constexpr int kInteiro = -1;

// One row of a file's layout, as the layout tables read: the element, its width, the Ret
// kind and argument that format it, and where its value comes from. The element order is
// the order in the file.
struct Elemento {
    QString nome;
    int largura;
    char16_t tipo;
    int argumento;
    Fonte fonte;
    QString rotulo = {}; // the XML element when it differs from the field's name

    Campo campo() const;
};

// What the SICAP writer does differently for one file.
struct RegrasEscrita {
    // Elements left out of a record when empty.
    QStringList omitirVazios = {};
    // The records written; all of them when empty.
    Cds::Filtro registrosEscritos = {};
};

// A statement of the run and whether SQL filters its rows by the run's entity.
struct Comando {
    QString texto;
    bool filtrar = true;
};

// One SICAP file, declared once: its name, its record set, its layout, how its records are
// made, and what the writer does particularly for it. A file made from one statement needs
// nothing else: the engine runs the statement, makes a record per row from the layout,
// lets the per-row checks log their problems and finishes the file.
struct Definicao {
    QString gerador;  // the schedule's name of the file's generator: "Empenhos"
    QString arquivo;  // "Empenho.xml"; the record element is its name without ".xml"
    QString conjunto; // the record set of the layout module: "Empenhos"
    QList<Elemento> elementos;
    // The elements that name a record (the commitment number, the account...), by which
    // two runs' files are compared; empty: the whole record.
    QStringList chave = {};
    RegrasEscrita escrita = {};

    // The statement of the file, for the run's context.
    std::function<Comando(const Contexto&)> comando = {};
    // Work before the statement (numbering, say).
    std::function<void(TdmGerador&)> preparar = {};
    // Rows that make no record; every row makes one when empty.
    std::function<bool(const Linha&)> incluir = {};
    // Checks and log entries of a row, once its record is filled and before it is stored.
    std::function<void(const Linha&)> verificar = {};
    // Files whose rows are computed make their records themselves (through
    // TdmGerador::acrescentar); false when the run was cancelled half-way.
    std::function<bool(TdmGerador&, Cds&)> preencher = {};

    QString registro() const;
    Layout layout() const;
    // The position of an element; -1 when the layout has none of that name.
    int indice(QStringView elemento) const;
};

} // namespace duduv
