#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

namespace duduv {

enum class TipoCampo { Texto, Inteiro, Data, Decimal, Logico };

// One field of a layout. Field order is element order in the SICAP file.
struct Campo {
    Campo(QString nome_, int largura_ = 20, TipoCampo tipo_ = TipoCampo::Texto, QString rotulo_ = {})
        : nome(std::move(nome_)), largura(largura_), tipo(tipo_), rotulo(std::move(rotulo_)) {}

    QString nome;
    int largura = 20; // characters, for text fields
    TipoCampo tipo = TipoCampo::Texto;
    QString rotulo; // display label; when set it names the XML element

    const QString& elemento() const { return rotulo.isEmpty() ? nome : rotulo; }
};

// A layout is a table of fields, declared once per record kind.
using Layout = QList<Campo>;

class Cds;

// A read-only view of one stored row.
class LinhaCds {
public:
    LinhaCds(const Cds& cds, qsizetype linha) : m_cds(cds), m_linha(linha) {}
    QString texto(QStringView campo) const;
    QByteArray bytes(int coluna) const;

private:
    const Cds& m_cds;
    qsizetype m_linha;
};

// In-memory record set: ordered fields of fixed maximum width, rows held as Windows-1252
// bytes (values are cut to the width and characters the code page cannot hold become "?"
// when stored), a row filter, a current row with an edit buffer, and saving to and loading
// from the XML data-packet format of the installation's files.
class Cds {
public:
    explicit Cds(QString nome = {}, Layout layout = {});

    const QString& nome() const { return m_nome; }
    const Layout& layout() const { return m_layout; }
    int indice(QStringView campo) const; // -1 when absent
    bool temCampo(QStringView campo) const { return indice(campo) >= 0; }

    // Close, define from the layout, open and empty: how every generator starts its file.
    void recriar(const Layout& layout);
    void fechar();
    void abrir() { m_aberto = true; }
    bool aberto() const { return m_aberto; }
    void esvaziar();

    // Rows, counted without the filter.
    qsizetype quantidade() const { return static_cast<qsizetype>(m_linhas.size()); }
    bool vazio() const { return quantidade() == 0; }

    // Editing the current row, as a data set does: append opens a new row in the edit
    // buffer, editar() opens the current one; gravar() stores the buffer. Appending again
    // or moving stores a pending buffer first.
    void acrescentar();
    void editar();
    void gravar();
    void cancelar();
    bool editando() const { return m_editando; }

    // Setting a field of the row in the edit buffer (an error when nothing is being
    // edited). Text is cut to the width and held in Windows-1252.
    void definir(QStringView campo, QStringView valor);
    void definirInteiro(QStringView campo, qint64 valor);
    void definirData(QStringView campo, QDate valor);
    void limpar(QStringView campo);

    // Values of the current row (the edit buffer while editing).
    QString texto(QStringView campo) const;
    QDate data(QStringView campo) const;
    qint64 inteiro(QStringView campo) const;

    // Navigation over the visible rows.
    qsizetype visiveis() const;
    void primeiro();
    void proximo();
    bool fim() const;
    void ultimo();
    qsizetype posicao() const { return m_cursor; }

    using Filtro = std::function<bool(const LinhaCds&)>;
    void filtrar(Filtro filtro);
    // The same, the rows the filter keeps (in order) already known to the caller's index.
    void filtrar(Filtro filtro, std::vector<qsizetype> visiveis);
    void removerFiltro();
    // Changes whenever the stored rows do (process-wide, so two states never share one):
    // an index over the rows knows by it that it is stale.
    quint64 versao() const { return m_versao; }
    bool filtrado() const { return static_cast<bool>(m_filtro); }
    // The n-th visible row, for readers that walk the set without moving its cursor.
    LinhaCds linhaVisivel(qsizetype n) const;
    // Raw bytes of a field of a stored row.
    QByteArray bytes(qsizetype linha, int coluna) const;

    // XML data packet (DATAPACKET/METADATA/ROWDATA), written whole to a temporary file and
    // renamed into place. Raises Erro on failure.
    void salvar(const QString& arquivo) const;
    QByteArray pacoteXml() const;
    // Loads a data packet, taking its fields from its METADATA. Raises Erro with a
    // Portuguese message when the file is missing or malformed.
    static Cds carregar(const QString& arquivo, const QString& nome = {});
    static Cds dePacoteXml(const QByteArray& xml, const QString& nome = {});

private:
    friend class LinhaCds;
    using Linha = QByteArray; // packed: field end offsets (quint32 each), then the bytes

    static Linha empacotar(const std::vector<QByteArray>& campos);
    int indiceObrigatorio(QStringView campo) const;
    QByteArray valorCorrente(int coluna) const;
    void armazenar(int coluna, QByteArray valor);
    void refazerVisiveis();

    QString m_nome;
    Layout m_layout;
    bool m_aberto = false;
    std::vector<Linha> m_linhas;
    std::vector<qsizetype> m_visiveis;
    qsizetype m_cursor = 0; // position among the visible rows
    Filtro m_filtro;
    quint64 m_versao = novaVersao();
    static quint64 novaVersao();

    // Edit buffer.
    bool m_editando = false;
    bool m_novo = false;        // the row being edited was appended and never stored
    qsizetype m_linhaEditada = -1;
    std::vector<QByteArray> m_buffer;
};

} // namespace duduv
