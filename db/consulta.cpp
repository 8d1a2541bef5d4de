/*
 * Runs a statement through Qt SQL, reads its rows into memory and serves values by column name. A
 * Leitor records the column names and a case-insensitive index, then converts each row: it trims
 * CHAR padding and turns floating or scaled values into Decimal. abrir keeps all rows in m_linhas.
 * A filter keeps m_visiveis, the raw indices of the rows that pass, and the cursor indexes that
 * list. percorrer streams rows through one reused slot and calls back once per row. An optional
 * global observer sees each statement text before it runs.
 */
#include "consulta.h"

#include "erros.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace duduv {

QVariant LinhaConsulta::valor(QStringView campo) const {
    const int i = m_consulta.indice(campo);
    // An unknown column gives a null QVariant, while Consulta::valor throws for one.
    return i < 0 ? QVariant() : m_consulta.valorNaLinha(m_linha, i);
}

QString LinhaConsulta::texto(QStringView campo) const {
    return Consulta::textoDe(valor(campo));
}

namespace {
std::function<void(const QString&)>& observador() {
    // One observer shared by every Consulta; observar replaces it, and an empty function turns it
    // off.
    static std::function<void(const QString&)> f;
    return f;
}
} // namespace

void Consulta::observar(std::function<void(const QString&)> f) {
    observador() = std::move(f);
}

Consulta::Consulta(QString conexao) : m_conexao(std::move(conexao)) {}

// The statement's columns and how each value is read back from the driver.
class Consulta::Leitor {
public:
    // Uses the registered connection as it stands, without opening it. The observer is told the
    // statement before it runs, even if it then fails.
    Leitor(Consulta& consulta, const QString& comando) : m_query(QSqlDatabase::database(consulta.m_conexao, false)) {
        if (observador())
            observador()(comando);
        // Forward-only because each row is read exactly once.
        m_query.setForwardOnly(true);
        m_query.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!m_query.exec(comando))
            throw ErroBanco(m_query.lastError(), comando);

        const QSqlRecord registro = m_query.record();
        m_colunas = registro.count();
        m_numerico.resize(static_cast<size_t>(m_colunas));
        m_larguraChar.assign(static_cast<size_t>(m_colunas), -1);
        m_escala.assign(static_cast<size_t>(m_colunas), -1);
        for (int c = 0; c < m_colunas; ++c) {
            const QSqlField campo = registro.field(c);
            consulta.m_campos.append(campo.name());
            // Names are stored upper-cased, so indice ignores case.
            consulta.m_indices.insert(campo.name().toUpper(), c);
            // Scaled integers and NUMERIC come as exact text under the high-precision policy.
            const int tipo = campo.metaType().id();
            m_numerico[static_cast<size_t>(c)] = tipo == QMetaType::Double || tipo == QMetaType::Float;
            // Qt's Firebird driver always speaks UTF-8, where a CHAR(n) comes padded with
            // blanks to 4n bytes; the accounting product sees it as n characters, so the
            // extra blanks go.
            constexpr int kSqlText = 452; // SQL_TEXT; the low bit marks a nullable column
            // For example, a CHAR(10) column reported with length 40 gets a width of 10. Other
            // lengths keep -1, meaning no trimming.
            if ((campo.typeID() & ~1) == kSqlText && campo.length() >= 4 && campo.length() % 4 == 0)
                m_larguraChar[static_cast<size_t>(c)] = campo.length() / 4;
            // The driver hands a scaled integer (NUMERIC, DECIMAL) through a double,
            // 3411104.80 as "3411104.8000000003"; rounded to the column's scale it is exact
            // again.
            constexpr int kSqlLong = 496, kSqlShort = 500, kSqlInt64 = 580;
            const int sqlType = campo.typeID() & ~1;
            // The value campo.precision() reports is used as the number of decimal places to round
            // to; -1 means no rounding.
            if ((sqlType == kSqlLong || sqlType == kSqlShort || sqlType == kSqlInt64) && campo.precision() > 0)
                m_escala[static_cast<size_t>(c)] = campo.precision();
        }
        m_comando = comando;
    }

    // The next row, converted; false at the end of the result.
    bool proxima(QVariantList& linha) {
        if (!m_query.next()) {
            // next() returns false both at the end and on error, and lastError tells the two
            // apart.
            if (m_query.lastError().isValid())
                throw ErroBanco(m_query.lastError(), m_comando);
            return false;
        }
        linha.clear();
        linha.reserve(m_colunas);
        for (int c = 0; c < m_colunas; ++c) {
            QVariant v = m_query.value(c);
            if (const int largura = m_larguraChar[static_cast<size_t>(c)]; largura >= 0 && !v.isNull()) {
                QString t = v.toString();
                // Trims only when everything past the width is blank. For example, at width 3, "AB
                // " followed by nine blanks becomes "AB ", while a value with text beyond the
                // width is kept whole.
                if (t.size() > largura && t.sliced(largura).trimmed().isEmpty()) {
                    t.truncate(largura);
                    v = t;
                }
            }
            if (m_numerico[static_cast<size_t>(c)] && !v.isNull()) {
                if (v.typeId() == QMetaType::QString) {
                    // Text that does not parse becomes a default Decimal instead of throwing.
                    Decimal d = Decimal::ler(v.toString()).value_or(Decimal{});
                    if (const int e = m_escala[static_cast<size_t>(c)]; e >= 0)
                        d = d.arredondado(e);
                    v = QVariant::fromValue(d);
                } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
                    v = QVariant::fromValue(Decimal::deDouble(v.toDouble()));
            }
            linha.append(std::move(v));
        }
        return true;
    }

private:
    QSqlQuery m_query;
    QString m_comando;
    int m_colunas = 0;
    std::vector<bool> m_numerico;
    std::vector<int> m_larguraChar;
    std::vector<int> m_escala;
};

void Consulta::abrir(const QString& comando) {
    // fechar runs first, so if Leitor throws, the consulta stays closed with no rows.
    fechar();
    Leitor leitor(*this, comando);
    QVariantList linha;
    while (leitor.proxima(linha))
        m_linhas.push_back(std::move(linha));
    m_comando = comando;
    m_aberta = true;
    // The current filter is kept across reopening, because fechar does not clear m_filtro.
    refazerVisiveis();
}

void Consulta::percorrer(const QString& comando, const std::function<bool()>& aCadaLinha) {
    fechar();
    Leitor leitor(*this, comando);
    m_comando = comando;
    m_aberta = true;
    // Raw row 0 is the slot each new row overwrites, and the visible list points to it, so valor
    // inside the callback reads the current row.
    m_linhas.resize(1);
    m_visiveis.assign(1, 0);
    m_cursor = 0;
    while (leitor.proxima(m_linhas.front())) {
        // Rows the filter rejects are skipped without calling back; a callback returning false
        // ends the walk early.
        if (m_filtro && !m_filtro(LinhaConsulta(*this, 0)))
            continue;
        if (!aCadaLinha())
            break;
    }
    // Walked: nothing is left to read.
    m_linhas.clear();
    m_visiveis.clear();
}

void Consulta::fechar() {
    // The filter is left in place.
    m_aberta = false;
    m_campos.clear();
    m_indices.clear();
    m_linhas.clear();
    m_visiveis.clear();
    m_cursor = 0;
}

int Consulta::indice(QStringView campo) const {
    return m_indices.value(campo.toString().toUpper(), -1);
}

int Consulta::indiceObrigatorio(QStringView campo) const {
    const int i = indice(campo);
    // Throws ErroConjunto with the column name for callers that need the column to exist.
    if (i < 0)
        throw ErroConjunto(ErroConjunto::Situacao::CampoNaoEncontrado, u"Consulta"_s, campo.toString(),
                           u"O campo "_s + campo.toString() + u" não foi encontrado no resultado da consulta."_s);
    return i;
}

QVariant Consulta::valorNaLinha(qsizetype linhaBruta, int coluna) const {
    return m_linhas[static_cast<size_t>(linhaBruta)][coluna];
}

QVariant Consulta::valor(QStringView campo) const {
    // The column is checked first, so a wrong name throws even when there are no rows; past the
    // end, valor returns null.
    const int c = indiceObrigatorio(campo);
    if (fim() || m_cursor < 0)
        return {};
    return valorNaLinha(m_visiveis[static_cast<size_t>(m_cursor)], c);
}

QString Consulta::textoDe(const QVariant& v) {
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(u"dd/MM/yyyy"_s);
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A date-time at exactly midnight is written as a date alone.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(u"dd/MM/yyyy"_s);
        return dt.toString(u"dd/MM/yyyy hh:mm:ss"_s);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return Decimal::deDouble(v.toDouble()).texto(-1, u',');
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        break;
    }
    // Only a value whose stored type is Decimal gets Decimal's own text; everything else uses
    // toString.
    if (v.canConvert<Decimal>() && v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().texto(-1, u',');
    return v.toString();
}

QString Consulta::texto(QStringView campo) const {
    return textoDe(valor(campo));
}

Decimal Consulta::decimal(QStringView campo) const {
    const QVariant v = valor(campo);
    // A null value gives a default Decimal.
    if (v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Short)
        return Decimal::deInteiro(v.toLongLong());
    // The comma is tried before the dot, so "1,5" and "1.5" both parse; text that fits neither
    // throws ErroConversao.
    const QString t = textoDe(v);
    if (auto d = Decimal::ler(t, u','))
        return *d;
    if (auto d = Decimal::ler(t, u'.'))
        return *d;
    throw ErroConversao(u"'"_s + t + u"' não é um valor numérico válido."_s);
}

qint64 Consulta::inteiro(QStringView campo) const {
    const QVariant v = valor(campo);
    if (v.isNull())
        return 0;
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().arredondado(0).texto(0).toLongLong();
    bool ok = false;
    // Surrounding blanks are ignored, while text such as "1,5" throws.
    const qint64 n = textoDe(v).trimmed().toLongLong(&ok);
    if (!ok)
        throw ErroConversao(u"'"_s + textoDe(v) + u"' não é um valor inteiro válido."_s);
    return n;
}

QDate Consulta::data(QStringView campo) const {
    const QVariant v = valor(campo);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.isNull())
        return {};
    // Only the first ten characters are parsed, so a trailing time is ignored; text in another
    // layout gives an invalid QDate.
    return QDate::fromString(textoDe(v).left(10), u"dd/MM/yyyy"_s);
}

void Consulta::filtrar(Filtro filtro) {
    m_filtro = std::move(filtro);
    refazerVisiveis();
}

void Consulta::removerFiltro() {
    m_filtro = nullptr;
    refazerVisiveis();
}

void Consulta::refazerVisiveis() {
    m_visiveis.clear();
    m_visiveis.reserve(m_linhas.size());
    // Stores raw indices of the rows that pass the filter, then moves the cursor back to the first
    // visible row.
    for (qsizetype i = 0; i < static_cast<qsizetype>(m_linhas.size()); ++i)
        if (!m_filtro || m_filtro(LinhaConsulta(*this, i)))
            m_visiveis.push_back(i);
    m_cursor = 0;
}

} // namespace duduv
