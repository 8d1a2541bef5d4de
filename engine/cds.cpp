/*
 * Implements an in-memory table: a field layout plus rows kept as packed byte strings, with a
 * cursor, a single-row edit buffer and an optional filter. Each row holds one cumulative end
 * offset per column, then the column bytes back to back; values are stored as Windows-1252 bytes,
 * and dates as yyyy-MM-dd text. Writes go through acrescentar or editar, then definir or armazenar
 * into the buffer, then gravar, which packs the buffer back. Cursor moves and filter changes call
 * gravar first, so a pending edit is kept, not lost. pacoteXml and dePacoteXml convert the table
 * to and from a DATAPACKET XML document.
 */
#include "cds.h"

#include "db/cp1252.h"
#include "db/erros.h"
#include "db/gravacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <atomic>
#include <cstring>

using namespace Qt::StringLiterals;

namespace duduv {
namespace {

// Truncation counts encoded bytes, after conversion; a negative width (memo) keeps everything.
// With width 3, "ABCDE" is stored as "ABC".
QByteArray paraCp1252(QStringView texto, int largura) {
    QByteArray b = cp1252::codificar(texto);
    if (largura >= 0 && b.size() > largura)
        b.truncate(largura);
    return b;
}

// The fieldtype written to the packet; Texto and any other kind fall through to "string".
QString tipoNoPacote(const Campo& c) {
    switch (c.tipo) {
    case TipoCampo::Inteiro:
        return u"i4"_s;
    case TipoCampo::Data:
        return u"date"_s;
    case TipoCampo::Decimal:
        return u"fixed"_s;
    case TipoCampo::Logico:
        return u"boolean"_s;
    case TipoCampo::Texto:
        break;
    }
    return u"string"_s;
}

} // namespace

// Returns a null QString, not an error, when the field name is unknown.
QString LinhaCds::texto(QStringView campo) const {
    const int c = m_cds.indice(campo);
    return c < 0 ? QString() : cp1252::decodificar(bytes(c));
}

QByteArray LinhaCds::bytes(int coluna) const { return m_cds.bytes(m_linha, coluna); }

Cds::Cds(QString nome, Layout layout) : m_nome(std::move(nome)), m_layout(std::move(layout)) {}

// Returns the first match, so with two fields differing only in case, the exact spelling wins.
// Returns -1 when nothing matches.
int Cds::indice(QStringView campo) const {
    // Callers almost always spell the name as declared: try that first, it is cheap.
    for (qsizetype i = 0; i < m_layout.size(); ++i)
        if (m_layout[i].nome == campo)
            return static_cast<int>(i);
    for (qsizetype i = 0; i < m_layout.size(); ++i)
        if (m_layout[i].nome.compare(campo, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

int Cds::indiceObrigatorio(QStringView campo) const {
    const int i = indice(campo);
    if (i < 0)
        throw ErroConjunto(ErroConjunto::Situacao::CampoNaoEncontrado, m_nome, campo.toString(),
                           u"Campo \""_s + campo.toString() + u"\" não encontrado em "_s + m_nome + u"."_s);
    return i;
}

// The rows are cleared as well, because packed rows built for the old layout could not be read
// with the new one.
void Cds::recriar(const Layout& layout) {
    fechar();
    m_layout = layout;
    abrir();
    esvaziar();
}

void Cds::fechar() {
    esvaziar();
    m_aberto = false;
}

// A process-wide counter, so every change in any table gets a version no other change ever had.
quint64 Cds::novaVersao() {
    static std::atomic<quint64> versoes{0};
    return ++versoes;
}

// Clears the visible list but keeps the filter itself, so rows added later are still tested
// against it.
void Cds::esvaziar() {
    m_versao = novaVersao();
    m_linhas.clear();
    m_visiveis.clear();
    m_cursor = 0;
    m_editando = m_novo = false;
    m_linhaEditada = -1;
    m_buffer.clear();
}

// For fields "AB", "" and "XYZ" the header holds the ends 2, 2, 5 (three quint32, 12 bytes), then
// "ABXYZ", 17 bytes in all. Offsets are copied in the machine's own byte order.
Cds::Linha Cds::empacotar(const std::vector<QByteArray>& campos) {
    const auto n = static_cast<qsizetype>(campos.size());
    qsizetype total = n * static_cast<qsizetype>(sizeof(quint32));
    for (const QByteArray& c : campos)
        total += c.size();
    Linha linha(total, Qt::Uninitialized);
    char* p = linha.data();
    quint32 fim = 0;
    for (const QByteArray& c : campos) {
        fim += static_cast<quint32>(c.size());
        std::memcpy(p, &fim, sizeof fim);
        p += sizeof fim;
    }
    for (const QByteArray& c : campos) {
        std::memcpy(p, c.constData(), static_cast<size_t>(c.size()));
        p += c.size();
    }
    return linha;
}

// A column runs from the previous column's end (0 for column 0) to its own end; for the example in
// empacotar, column 2 is bytes 2 to 5, "XYZ". The row being edited is answered from the buffer. A
// row shorter than its header, such as the empty placeholder acrescentar appends, reads as empty
// in every column.
QByteArray Cds::bytes(qsizetype linha, int coluna) const {
    if (m_editando && linha == m_linhaEditada)
        return m_buffer[static_cast<size_t>(coluna)];
    const Linha& l = m_linhas[static_cast<size_t>(linha)];
    const qsizetype cabecalho = m_layout.size() * static_cast<qsizetype>(sizeof(quint32));
    if (l.size() < cabecalho)
        return {};
    quint32 inicio = 0;
    quint32 fim = 0;
    if (coluna > 0)
        std::memcpy(&inicio, l.constData() + (coluna - 1) * sizeof(quint32), sizeof inicio);
    std::memcpy(&fim, l.constData() + coluna * sizeof(quint32), sizeof fim);
    return QByteArray(l.constData() + cabecalho + inicio, fim - inicio);
}

// The empty row is a placeholder that is filled by gravar or dropped by cancelar; cancelar pops
// the last row, which holds because the new row is always appended at the end.
void Cds::acrescentar() {
    if (m_editando)
        gravar();
    m_linhas.emplace_back();
    m_linhaEditada = static_cast<qsizetype>(m_linhas.size()) - 1;
    m_buffer.assign(static_cast<size_t>(m_layout.size()), QByteArray());
    m_editando = m_novo = true;
}

// When filtered, the cursor is a position in the visible list, so it is mapped to the real row
// index before each column is copied into the buffer.
void Cds::editar() {
    if (m_editando)
        return;
    if (fim())
        throw ErroConjunto(ErroConjunto::Situacao::ConjuntoVazio, m_nome, {},
                           u"Não há registro corrente em "_s + m_nome + u"."_s);
    m_linhaEditada = m_filtro ? m_visiveis[static_cast<size_t>(m_cursor)] : m_cursor;
    m_buffer.resize(static_cast<size_t>(m_layout.size()));
    for (int c = 0; c < m_layout.size(); ++c)
        m_buffer[static_cast<size_t>(c)] = bytes(m_linhaEditada, c);
    m_editando = true;
    m_novo = false;
}

void Cds::gravar() {
    if (!m_editando)
        return;
    // Overwrites the placeholder or old row in place, so row indices held in m_visiveis stay
    // valid.
    m_linhas[static_cast<size_t>(m_linhaEditada)] = empacotar(m_buffer);
    m_versao = novaVersao();
    m_editando = false;
    if (m_filtro) {
        if (m_novo) {
            // A new row that fails the filter is stored but stays hidden, and the cursor does not
            // move.
            if (m_filtro(LinhaCds(*this, m_linhaEditada))) {
                m_visiveis.push_back(m_linhaEditada);
                m_cursor = static_cast<qsizetype>(m_visiveis.size()) - 1;
            }
        } else {
            // An edited row may now pass or fail the filter, so the whole list is rebuilt, which
            // also puts the cursor back at 0.
            refazerVisiveis();
        }
    } else if (m_novo) {
        m_cursor = m_linhaEditada;
    }
    m_novo = false;
}

// Dropping an edit of an existing row only discards the buffer; a new row is removed and the
// cursor goes to the last visible row, or 0 when none is left.
void Cds::cancelar() {
    if (!m_editando)
        return;
    m_editando = false;
    if (m_novo) {
        m_linhas.pop_back();
        m_versao = novaVersao();
        m_novo = false;
        m_cursor = std::max<qsizetype>(0, visiveis() - 1);
    }
}

// Outside an edit this throws, so every definir call must come after acrescentar or editar.
void Cds::armazenar(int coluna, QByteArray valor) {
    if (!m_editando)
        throw ErroConjunto(ErroConjunto::Situacao::ForaDeEdicao, m_nome, {},
                           u"O registro de "_s + m_nome + u" não está em edição."_s);
    m_buffer[static_cast<size_t>(coluna)] = std::move(valor);
}

// Only text fields are cut to their width; typed values are stored trimmed but at full length.
void Cds::definir(QStringView campo, QStringView valor) {
    const int c = indiceObrigatorio(campo);
    const Campo& f = m_layout[c];
    if (f.tipo == TipoCampo::Texto) {
        armazenar(c, paraCp1252(valor, f.largura));
        return;
    }
    // Typed fields keep their canonical text.
    armazenar(c, cp1252::codificar(valor.trimmed()));
}

void Cds::definirInteiro(QStringView campo, qint64 valor) {
    armazenar(indiceObrigatorio(campo), QByteArray::number(valor));
}

void Cds::definirData(QStringView campo, QDate valor) {
    // An invalid date is stored as an empty value, which the packet writes as a missing attribute.
    armazenar(indiceObrigatorio(campo), valor.isValid() ? valor.toString(u"yyyy-MM-dd"_s).toLatin1() : QByteArray());
}

void Cds::limpar(QStringView campo) { armazenar(indiceObrigatorio(campo), {}); }

// While editing, the buffer is returned whatever the cursor points at; past the end the value is
// empty.
QByteArray Cds::valorCorrente(int coluna) const {
    if (m_editando)
        return m_buffer[static_cast<size_t>(coluna)];
    if (fim())
        return {};
    return bytes(m_filtro ? m_visiveis[static_cast<size_t>(m_cursor)] : m_cursor, coluna);
}

QString Cds::texto(QStringView campo) const { return cp1252::decodificar(valorCorrente(indiceObrigatorio(campo))); }

// An empty or malformed value gives an invalid QDate.
QDate Cds::data(QStringView campo) const {
    return QDate::fromString(QString::fromLatin1(valorCorrente(indiceObrigatorio(campo))), u"yyyy-MM-dd"_s);
}

// An empty or non-numeric value reads as 0, the same as a stored zero.
qint64 Cds::inteiro(QStringView campo) const { return valorCorrente(indiceObrigatorio(campo)).toLongLong(); }

qsizetype Cds::visiveis() const {
    return m_filtro ? static_cast<qsizetype>(m_visiveis.size()) : static_cast<qsizetype>(m_linhas.size());
}

void Cds::primeiro() {
    gravar();
    m_cursor = 0;
}

void Cds::proximo() {
    gravar();
    ++m_cursor;
}

bool Cds::fim() const { return m_cursor >= visiveis(); }

// On an empty table the cursor is 0, which fim reports as the end.
void Cds::ultimo() {
    gravar();
    m_cursor = std::max<qsizetype>(0, visiveis() - 1);
}

void Cds::filtrar(Filtro filtro) {
    gravar();
    m_filtro = std::move(filtro);
    refazerVisiveis();
}

// The given row indices are used as they are, without running the filter over them, and the cursor
// starts at their first entry.
void Cds::filtrar(Filtro filtro, std::vector<qsizetype> visiveis) {
    gravar();
    m_filtro = std::move(filtro);
    m_visiveis = std::move(visiveis);
    m_cursor = 0;
}

void Cds::removerFiltro() {
    gravar();
    m_filtro = nullptr;
    m_visiveis.clear();
    m_cursor = 0;
}

void Cds::refazerVisiveis() {
    m_visiveis.clear();
    m_cursor = 0;
    if (!m_filtro)
        return;
    for (qsizetype i = 0; i < static_cast<qsizetype>(m_linhas.size()); ++i)
        if (m_filtro(LinhaCds(*this, i)))
            m_visiveis.push_back(i);
}

// n is a position among the visible rows, mapped to the real row when a filter is set.
LinhaCds Cds::linhaVisivel(qsizetype n) const {
    return LinhaCds(*this, m_filtro ? m_visiveis[static_cast<size_t>(n)] : n);
}

// ---------------------------------------------------------------------------------------
// Data packets

QByteArray Cds::pacoteXml() const {
    // Decimal fields are declared with 4 decimals and width 32 whatever their layout width; text
    // fields carry their own width.
    QByteArray saida;
    QXmlStreamWriter xml(&saida);
    xml.writeStartDocument(u"1.0"_s, true);
    xml.writeStartElement(u"DATAPACKET"_s);
    xml.writeAttribute(u"Version"_s, u"2.0"_s);
    xml.writeStartElement(u"METADATA"_s);
    xml.writeStartElement(u"FIELDS"_s);
    for (const Campo& c : m_layout) {
        xml.writeEmptyElement(u"FIELD"_s);
        xml.writeAttribute(u"attrname"_s, c.nome);
        xml.writeAttribute(u"fieldtype"_s, tipoNoPacote(c));
        if (c.tipo == TipoCampo::Texto)
            xml.writeAttribute(u"WIDTH"_s, QString::number(c.largura));
        if (c.tipo == TipoCampo::Decimal) {
            xml.writeAttribute(u"DECIMALS"_s, u"4"_s);
            xml.writeAttribute(u"WIDTH"_s, u"32"_s);
        }
        if (!c.rotulo.isEmpty())
            xml.writeAttribute(u"fieldname"_s, c.rotulo);
    }
    xml.writeEndElement(); // FIELDS
    xml.writeEmptyElement(u"PARAMS"_s);
    xml.writeEndElement(); // METADATA
    xml.writeStartElement(u"ROWDATA"_s);
    for (qsizetype i = 0; i < quantidade(); ++i) {
        xml.writeEmptyElement(u"ROW"_s);
        for (int c = 0; c < m_layout.size(); ++c) {
            const QByteArray v = bytes(i, c);
            if (v.isEmpty())
                continue; // a null field has no attribute
            QString texto = cp1252::decodificar(v);
            // Dates are kept as yyyy-MM-dd but written as yyyyMMdd, the form dePacoteXml reads
            // back.
            if (m_layout[c].tipo == TipoCampo::Data)
                texto.remove(u'-');
            xml.writeAttribute(m_layout[c].nome, texto);
        }
    }
    xml.writeEndElement(); // ROWDATA
    xml.writeEndElement(); // DATAPACKET
    xml.writeEndDocument();
    return saida;
}

void Cds::salvar(const QString& arquivo) const {
    // gravar reports a failure as text and returns an empty string on success.
    const QString falha = ArquivoInteiro::gravar(arquivo, pacoteXml());
    if (!falha.isEmpty())
        throw Erro(u"Não foi possível gravar o arquivo "_s + QDir::toNativeSeparators(arquivo) + u": "_s + falha);
}

Cds Cds::carregar(const QString& arquivo, const QString& nome) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(u"Não foi possível ler o arquivo "_s + QDir::toNativeSeparators(arquivo) + u": "_s + f.errorString());
    try {
        // Without a given name the table is named after the file without its extensions; parse
        // errors are thrown again prefixed with the file's path.
        return dePacoteXml(f.readAll(), nome.isEmpty() ? QFileInfo(arquivo).completeBaseName() : nome);
    } catch (const Erro& e) {
        throw Erro(u"Arquivo "_s + QDir::toNativeSeparators(arquivo) + u" inválido: "_s + e.mensagem());
    }
}

Cds Cds::dePacoteXml(const QByteArray& bytes, const QString& nome) {
    // Packets saved by older tools are ANSI without an encoding declaration.
    const bool declarado = bytes.left(200).contains("encoding=");
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString comoUtf8 = utf8.decode(bytes);
    // Only an undeclared packet that is not valid UTF-8 is decoded as Windows-1252; anything else
    // goes to the reader as raw bytes, which then follows the declaration.
    QXmlStreamReader xml = !declarado && utf8.hasError() ? QXmlStreamReader(cp1252::decodificar(bytes))
                                                         : QXmlStreamReader(bytes);

    Cds cds(nome);
    bool temPacote = false;
    std::vector<QByteArray> valores;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView elemento = xml.name();
        if (elemento == u"DATAPACKET") {
            temPacote = true;
        } else if (elemento == u"METADATA" || elemento == u"FIELDS" || elemento == u"ROWDATA") {
            // containers: descend
        } else if (elemento == u"FIELD") {
            Campo c{QString()};
            const auto a = xml.attributes();
            c.nome = a.value(QStringLiteral("attrname")).toString();
            const QString tipo = a.value(QStringLiteral("fieldtype")).toString().toLower();
            // A missing WIDTH gives 20, which then caps text values read from rows.
            c.largura = a.hasAttribute(QStringLiteral("WIDTH")) ? a.value(QStringLiteral("WIDTH")).toInt() : 20;
            if (tipo == u"i1" || tipo == u"i2" || tipo == u"i4" || tipo == u"i8" || tipo == u"ui1" || tipo == u"ui2" ||
                tipo == u"ui4")
                c.tipo = TipoCampo::Inteiro;
            else if (tipo == u"date" || tipo == u"datetime" || tipo == u"sqldatetime")
                c.tipo = TipoCampo::Data;
            else if (tipo == u"fixed" || tipo == u"fixedfmt" || tipo == u"r8" || tipo == u"r4")
                c.tipo = TipoCampo::Decimal;
            else if (tipo == u"boolean")
                c.tipo = TipoCampo::Logico;
            else if (tipo == u"bin.hex")
                c.largura = -1; // memo
            if (c.nome.isEmpty())
                throw Erro(u"campo sem nome na definição"_s);
            cds.m_layout.append(c);
            xml.skipCurrentElement();
        } else if (elemento == u"ROW") {
            // Every row gets one slot per field, so attributes left out, which is how null values
            // are written, become empty values and the packed header always matches the layout. A
            // ROW read before the FIELD elements gets no columns.
            valores.assign(static_cast<size_t>(cds.m_layout.size()), QByteArray());
            const auto atributos = xml.attributes();
            for (const auto& a : atributos) {
                const int c = cds.indice(a.name());
                if (c < 0)
                    continue; // RowState and the like
                const Campo& f = cds.m_layout[c];
                QString v = a.value().toString();
                if (f.tipo == TipoCampo::Data) {
                    // Only the first 8 characters are parsed, so a datetime value keeps its date
                    // and drops the time; an unreadable date is stored as empty.
                    const QDate d = QDate::fromString(v.left(8), u"yyyyMMdd"_s);
                    v = d.isValid() ? d.toString(u"yyyy-MM-dd"_s) : QString();
                }
                valores[static_cast<size_t>(c)] = f.tipo == TipoCampo::Texto ? paraCp1252(v, f.largura) : cp1252::codificar(v);
            }
            cds.m_linhas.push_back(empacotar(valores));
            xml.skipCurrentElement();
        } else {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError())
        throw Erro(xml.errorString() + u" (linha "_s + QString::number(xml.lineNumber()) + u")"_s);
    // A well-formed XML file that has no DATAPACKET element is still rejected.
    if (!temPacote)
        throw Erro(u"não é um pacote de dados (DATAPACKET)"_s);
    cds.m_aberto = true;
    return cds;
}

} // namespace duduv
