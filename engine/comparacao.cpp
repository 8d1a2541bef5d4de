/*
 * Compares the packages of two recorded runs file by file. comparar gathers the file names of both
 * manifests and streams each file through LeitorSicap into compact records of a key text and a
 * content text. When a file is in both packages and its SHA-256 digests differ, compararRegistros
 * matches records by key and fills the file's included, excluded and altered lists. A file that
 * cannot be read is noted in its defeito rather than ending the comparison. The resulting
 * Comparacao is then rendered as JSON, as terminal text or as an HTML report.
 */
#include "comparacao.h"

#include "db/cp1252.h"
#include "db/erros.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace duduv {
namespace {

using Registro = QList<std::pair<QString, QString>>;

// A record as the comparison keeps it: its key and its elements in one text ("name" US
// "value" RS ...), in UTF-8: two runs of a large municipality's movements are a million
// records held at once.
struct Compacto {
    // UTF-8 of the record's name from nomeDoRegistro, used as the grouping key; conteudo holds
    // every element as packed by fecharRegistro.
    QByteArray chave;
    QByteArray conteudo;
};
// The control characters 0x1F and 0x1E split a name from its value and one element from the next
// inside conteudo.
constexpr QChar kEntreNomeEValor = QChar(0x1F);
constexpr QChar kEntreElementos = QChar(0x1E);

// Every file name, key and value placed in the report's HTML passes through this escape.
QString h(const QString& texto) {
    return texto.toHtmlEscaped();
}

// The XML element names of a file's key, through the layout's labels.
QStringList chaveDoArquivo(const QString& arquivo, const Cronograma& cronograma) {
    // The first schedule step whose definition names this file (case-insensitive) supplies the
    // key; with no match the key is empty and whole records are compared.
    for (const Etapa& e : cronograma) {
        if (!e.definicao || e.definicao->arquivo.compare(arquivo, Qt::CaseInsensitive) != 0)
            continue;
        QStringList tags;
        for (const QString& nome : e.definicao->chave) {
            const int i = e.definicao->indice(nome);
            // A key field missing from the definition's elements, or one with an empty label,
            // falls back to the field's own name as the element name.
            const QString rotulo = i >= 0 ? e.definicao->elementos[i].rotulo : QString();
            tags << (rotulo.isEmpty() ? nome : rotulo);
        }
        return tags;
    }
    return {};
}

// Reverses the packing of fecharRegistro; SkipEmptyParts drops the empty piece left after the
// trailing element separator.
Registro expandir(const QString& conteudo) {
    Registro r;
    for (const QString& par : conteudo.split(kEntreElementos, Qt::SkipEmptyParts)) {
        const qsizetype i = par.indexOf(kEntreNomeEValor);
        r.append({par.left(i), par.mid(i + 1)});
    }
    return r;
}

// Returns the first element with that name, so later duplicates are ignored; an absent element
// yields a null string, which compares equal to an empty value.
QString valorDe(const Registro& r, const QString& elemento) {
    for (const auto& [nome, valor] : r)
        if (nome == elemento)
            return valor;
    return {};
}

// With key {"Cod", "Ano"} and a record holding Cod 7 and Ano 1, the name is "Cod=7; Ano=1". With
// no key, every element is listed, so two records get the same name only when they are equal.
QString nomeDoRegistro(const Registro& r, const QStringList& chave) {
    QStringList partes;
    if (chave.isEmpty()) {
        for (const auto& [nome, valor] : r)
            partes << nome + u"="_s + valor;
    } else {
        for (const QString& c : chave)
            partes << c + u"="_s + valorDe(r, c);
    }
    return partes.join(u"; "_s);
}

// The records of a SICAP file fed a block at a time (Windows-1252, decoded as it comes).
class LeitorSicap {
public:
    // The key's element names are used only to name each record as it closes.
    explicit LeitorSicap(QStringList chave) : m_chave(std::move(chave)) {}

    // Blocks may end anywhere in the file; they are decoded and queued, and avancar consumes
    // whatever complete tokens are available so far.
    void acrescentar(QByteArrayView bloco) {
        m_xml.addData(cp1252::decodificar(bloco));
        // When the queued data runs out mid-document, the reader stops with a premature-end error
        // that later data clears, so parsing resumes on the next block.
        avancar();
    }
    // The records; raises Erro with the line of the first fault (a cut file ends early).
    QList<Compacto> concluir() {
        // Final drain once all blocks are in; a premature-end error still present here means the
        // file stopped early.
        avancar();
        // Fails on a real parse error, or when the root element never closed; the premature-end
        // case gets its own Portuguese message instead of the reader's text.
        if (m_xml.hasError() || !m_terminou)
            throw Erro((m_xml.hasError() && m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError
                            ? m_xml.errorString()
                            : u"o arquivo termina antes de fechar o elemento Sicap"_s) +
                       u" (linha "_s + QString::number(m_xml.lineNumber()) + u")"_s);
        // The records are moved out, so the reader is not meant to be concluded twice.
        return std::move(m_registros);
    }

private:
    // Depth drives the parse: level 1 is the Sicap root, level 2 one record, level 3 its elements.
    // Text of deeper elements is ignored, while their level-3 parent is still recorded when it
    // closes.
    void avancar() {
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                ++m_nivel;
                // Only the first start element can be at level 1, so this checks the root alone.
                if (m_nivel == 1 && m_xml.name() != u"Sicap"_s)
                    throw Erro(u"a raiz não é Sicap (linha "_s + QString::number(m_xml.lineNumber()) +
                               u")"_s);
                // A new record starts with an empty element list.
                if (m_nivel == 2)
                    m_atual.clear();
                if (m_nivel == 3) {
                    m_elemento = m_xml.name().toString();
                    m_valor.clear();
                }
                break;
            case QXmlStreamReader::Characters:
                // An element's text can arrive as several Characters tokens (entities, CDATA, a
                // block boundary), so it is accumulated.
                if (m_nivel == 3)
                    m_valor += m_xml.text();
                break;
            case QXmlStreamReader::EndElement:
                // The level is tested before the decrement below, so each branch sees the depth of
                // the element that is closing.
                if (m_nivel == 3)
                    m_atual.append({m_elemento, m_valor});
                if (m_nivel == 2)
                    fecharRegistro();
                if (m_nivel == 1)
                    m_terminou = true;
                --m_nivel;
                break;
            default:
                break;
            }
        }
    }
    // Packs the record as name 0x1F value 0x1E for each element, in document order, trailing
    // separator included.
    void fecharRegistro() {
        QString conteudo;
        for (const auto& [nome, valor] : m_atual)
            conteudo += nome + kEntreNomeEValor + valor + kEntreElementos;
        m_registros.append({justo(nomeDoRegistro(m_atual, m_chave)), justo(conteudo)});
    }
    // UTF-8 of a text in a buffer of its own size (the conversion reserves three bytes a
    // character and keeps them).
    static QByteArray justo(const QString& texto) {
        QByteArray b = texto.toUtf8();
        b.squeeze();
        return b;
    }

    QStringList m_chave;
    QXmlStreamReader m_xml;
    QList<Compacto> m_registros;
    Registro m_atual;
    QString m_elemento, m_valor;
    int m_nivel = 0;
    bool m_terminou = false;
};

// The named file is streamed from the package into a fresh reader; any Erro from reading or
// parsing propagates to the caller.
QList<Compacto> registrosDoPacote(const LeitorDePacote& pacote, const QString& arquivo,
                                  const QStringList& chave) {
    LeitorSicap leitor(chave);
    pacote.ler(arquivo, [&](QByteArrayView bloco) { leitor.acrescentar(bloco); });
    return leitor.concluir();
}

// Field names come from the union of both records, the later record's order first; a field on one
// side only shows with an empty value on the other.
QList<DiferencaDoArquivo::Campo> camposDiferentes(const Registro& a, const Registro& b) {
    QList<DiferencaDoArquivo::Campo> campos;
    QStringList nomes;
    for (const auto& [nome, valor] : b)
        nomes << nome;
    for (const auto& [nome, valor] : a)
        if (!nomes.contains(nome))
            nomes << nome;
    for (const QString& nome : nomes) {
        const QString antes = valorDe(a, nome), depois = valorDe(b, nome);
        if (antes != depois)
            campos.append({nome, antes, depois});
    }
    return campos;
}

void compararRegistros(DiferencaDoArquivo& d, const QList<Compacto>& antes, const QList<Compacto>& depois) {
    // Records grouped by key, in first-met order; a key met more than once on a side is
    // matched record for record, identical ones first.
    QHash<QByteArray, QList<QByteArray>> porChaveAntes, porChaveDepois;
    QList<QByteArray> ordem;
    // ordem holds each key once: keys from the earlier run in first-met order, then keys found
    // only in the current run.
    for (const Compacto& r : antes) {
        if (!porChaveAntes.contains(r.chave))
            ordem << r.chave;
        porChaveAntes[r.chave].append(r.conteudo);
    }
    for (const Compacto& r : depois) {
        if (!porChaveAntes.contains(r.chave) && !porChaveDepois.contains(r.chave))
            ordem << r.chave;
        porChaveDepois[r.chave].append(r.conteudo);
    }
    // For key K with a=[x,y] and b=[y,z], y is matched as identical and dropped, leaving x paired
    // with z as one altered record. With a=[x,y] and b=[] instead, K is listed twice as excluded.
    for (const QByteArray& chave : ordem) {
        QList<QByteArray> a = porChaveAntes.value(chave);
        QList<QByteArray> b = porChaveDepois.value(chave);
        // i advances only when nothing matched, since removeAt shifts the remaining records down.
        for (qsizetype i = 0; i < a.size();) {
            const qsizetype j = b.indexOf(a[i]);
            if (j >= 0) {
                a.removeAt(i);
                b.removeAt(j);
            } else {
                ++i;
            }
        }
        const QString k = QString::fromUtf8(chave);
        // Leftover records are paired by position; an altered entry is added even when
        // camposDiferentes finds no differing field.
        const qsizetype pares = std::min(a.size(), b.size());
        for (qsizetype i = 0; i < pares; ++i)
            d.alterados.append(
                {k, camposDiferentes(expandir(QString::fromUtf8(a[i])), expandir(QString::fromUtf8(b[i])))});
        // Unpaired earlier records count as excluded and unpaired current ones as included, each
        // under the key's name.
        for (qsizetype i = pares; i < a.size(); ++i)
            d.excluidos << k;
        for (qsizetype i = pares; i < b.size(); ++i)
            d.incluidos << k;
    }
}

// These labels are shared by the JSON, the terminal text and the report.
QString situacaoTexto(DiferencaDoArquivo::Situacao s) {
    switch (s) {
    case DiferencaDoArquivo::Situacao::Igual:
        return u"igual"_s;
    case DiferencaDoArquivo::Situacao::Alterado:
        return u"alterado"_s;
    case DiferencaDoArquivo::Situacao::Novo:
        return u"novo"_s;
    case DiferencaDoArquivo::Situacao::Removido:
        return u"removido"_s;
    }
    return {};
}

// A run is labelled by its start time and name in the terminal text and the report.
QString descricao(const ExecucaoRegistrada& e) {
    return e.inicio.toString(u"dd/MM/yyyy HH:mm:ss"_s) + u" ("_s + e.nome + u")"_s;
}

} // namespace

Comparacao comparar(const ExecucaoRegistrada& anterior, const ExecucaoRegistrada& atual,
                    const Cronograma& cronograma) {
    Comparacao c{anterior, atual, {}};
    // Both packages are checked before either reader is built.
    for (const ExecucaoRegistrada* e : {&anterior, &atual})
        if (!QFileInfo::exists(e->caminhoPacote()))
            e->lerPacote(); // says which run lacks it, and why
    const LeitorDePacote antes(anterior.caminhoPacote());
    const LeitorDePacote depois(atual.caminhoPacote());
    QStringList nomes;
    for (const ArquivoDoManifesto& a : depois.manifesto().arquivos)
        nomes << a.arquivo;
    for (const ArquivoDoManifesto& a : antes.manifesto().arquivos)
        if (!nomes.contains(a.arquivo))
            nomes << a.arquivo;
    // An empty digest means the file is not in that manifest.
    auto sha = [](const Manifesto& m, const QString& nome) {
        for (const ArquivoDoManifesto& a : m.arquivos)
            if (a.arquivo == nome)
                return a.sha256;
        return QByteArray();
    };
    for (const QString& nome : nomes) {
        DiferencaDoArquivo d;
        d.arquivo = nome;
        d.chave = chaveDoArquivo(nome, cronograma);
        const QByteArray shaAntes = sha(antes.manifesto(), nome), shaDepois = sha(depois.manifesto(), nome);
        // Presence on each side is decided by the digest alone.
        const bool tinha = !shaAntes.isEmpty(), tem = !shaDepois.isEmpty();
        QList<Compacto> ra, rb;
        // Both reads share one try: if the earlier file fails, the current one is not read, and
        // its record count stays 0.
        try {
            if (tinha)
                ra = registrosDoPacote(antes, nome, d.chave);
            if (tem)
                rb = registrosDoPacote(depois, nome, d.chave);
        } catch (const Erro& e) {
            d.defeito = u"O arquivo "_s + nome + u" não pôde ser lido: "_s + e.mensagem() + u"."_s;
        }
        d.registrosAntes = ra.size();
        d.registrosDepois = rb.size();
        // A file in both packages starts as Igual and becomes Alterado only if record comparison
        // finds a difference.
        if (!tinha)
            d.situacao = DiferencaDoArquivo::Situacao::Novo;
        else if (!tem)
            d.situacao = DiferencaDoArquivo::Situacao::Removido;
        // Equal digests skip record comparison. Different digests whose records all match
        // identically leave the file Igual. A file with a defect is never compared.
        if (tinha && tem && d.defeito.isEmpty() && shaAntes != shaDepois) {
            compararRegistros(d, ra, rb);
            if (!d.incluidos.isEmpty() || !d.excluidos.isEmpty() || !d.alterados.isEmpty())
                d.situacao = DiferencaDoArquivo::Situacao::Alterado;
        }
        c.arquivos.append(std::move(d));
    }
    return c;
}

// A defect makes the runs differ even when the file's situation is Igual.
bool Comparacao::iguais() const {
    for (const DiferencaDoArquivo& d : arquivos)
        if (d.situacao != DiferencaDoArquivo::Situacao::Igual || !d.defeito.isEmpty())
            return false;
    return true;
}

// Every file object carries all its lists, empty ones included, plus both runs' name, start time
// and problems.
QJsonObject Comparacao::json() const {
    auto execucao = [](const ExecucaoRegistrada& e) {
        return QJsonObject{{u"nome"_s, e.nome},
                           {u"inicio"_s, e.inicio.toString(Qt::ISODateWithMs)},
                           {u"problemas"_s, e.problemas}};
    };
    QJsonArray lista;
    for (const DiferencaDoArquivo& d : arquivos) {
        QJsonArray alterados;
        for (const DiferencaDoArquivo::Alterado& a : d.alterados) {
            QJsonArray campos;
            for (const DiferencaDoArquivo::Campo& f : a.campos)
                campos.append(
                    QJsonObject{{u"elemento"_s, f.elemento}, {u"antes"_s, f.antes}, {u"depois"_s, f.depois}});
            alterados.append(QJsonObject{{u"chave"_s, a.chave}, {u"campos"_s, campos}});
        }
        lista.append(QJsonObject{{u"arquivo"_s, d.arquivo},
                                 {u"situacao"_s, situacaoTexto(d.situacao)},
                                 {u"registrosAntes"_s, d.registrosAntes},
                                 {u"registrosDepois"_s, d.registrosDepois},
                                 {u"chave"_s, QJsonArray::fromStringList(d.chave)},
                                 {u"incluidos"_s, QJsonArray::fromStringList(d.incluidos)},
                                 {u"excluidos"_s, QJsonArray::fromStringList(d.excluidos)},
                                 {u"alterados"_s, alterados},
                                 {u"defeito"_s, d.defeito}});
    }
    return {{u"anterior"_s, execucao(anterior)},
            {u"atual"_s, execucao(atual)},
            {u"iguais"_s, iguais()},
            {u"arquivos"_s, lista}};
}

// Terminal rendering: "+" lines are included records, "-" excluded, "~" altered, with one indented
// line per differing element.
QString Comparacao::texto() const {
    QString t =
        u"Comparação da geração de "_s + descricao(atual) + u"\ncom a de "_s + descricao(anterior) + u"\n"_s;
    if (iguais())
        return t + u"Nenhuma diferença: os arquivos são os mesmos.\n"_s;
    for (const DiferencaDoArquivo& d : arquivos) {
        // Files that are equal and were read without a defect are left out.
        if (d.situacao == DiferencaDoArquivo::Situacao::Igual && d.defeito.isEmpty())
            continue;
        t += u"\n"_s + d.arquivo + u": "_s + situacaoTexto(d.situacao) + u", registros "_s +
             QString::number(d.registrosAntes) + u" -> "_s + QString::number(d.registrosDepois) + u"\n"_s;
        if (!d.defeito.isEmpty())
            t += u"  "_s + d.defeito + u"\n"_s;
        // New and removed files show only their header line and any defect, not record lists.
        if (d.situacao != DiferencaDoArquivo::Situacao::Alterado)
            continue;
        for (const QString& k : d.incluidos)
            t += u"  + "_s + k + u"\n"_s;
        for (const QString& k : d.excluidos)
            t += u"  - "_s + k + u"\n"_s;
        for (const DiferencaDoArquivo::Alterado& a : d.alterados) {
            t += u"  ~ "_s + a.chave + u"\n"_s;
            for (const DiferencaDoArquivo::Campo& f : a.campos)
                t += u"      "_s + f.elemento + u": \""_s + f.antes + u"\" -> \""_s + f.depois + u"\"\n"_s;
        }
    }
    return t;
}

// The report has one section: a summary table of every file, then a group for each file that
// changed or could not be read.
Relatorio Comparacao::relatorio() const {
    using Traco = Relatorio::Linha;
    const QString titulo = u"Comparação de Gerações da Remessa"_s;
    QString resumo = u"<p><b>Referência:</b> "_s + h(atual.referencia) + u" &nbsp; <b>Entidade:</b> "_s +
                     QString::number(atual.entidade) + u" &nbsp; <b>Exercício:</b> "_s + h(atual.exercicio) +
                     u"</p><p><b>Geração atual:</b> "_s + h(descricao(atual)) +
                     u"<br/><b>Geração anterior:</b> "_s + h(descricao(anterior)) + u"</p>"_s;
    resumo += u"<table cellspacing=\"0\"><tr><th>Arquivo</th><th>Situação</th><th>Registros antes</th>"
              u"<th>Registros agora</th><th>Incluídos</th><th>Excluídos</th><th>Alterados</th></tr>"_s;
    for (const DiferencaDoArquivo& d : arquivos)
        resumo += u"<tr><td>"_s + h(d.arquivo) + u"</td><td>"_s + situacaoTexto(d.situacao) + u"</td><td>"_s +
                  QString::number(d.registrosAntes) + u"</td><td>"_s + QString::number(d.registrosDepois) +
                  u"</td><td>"_s + QString::number(d.incluidos.size()) + u"</td><td>"_s +
                  QString::number(d.excluidos.size()) + u"</td><td>"_s + QString::number(d.alterados.size()) +
                  u"</td></tr>"_s;
    resumo += u"</table>"_s;
    Relatorio::Secao secao{{resumo, Traco::Nenhuma, Traco::Continua}, {}, {}};
    for (const DiferencaDoArquivo& d : arquivos) {
        // Files that are only new or removed appear in the summary table but get no group unless
        // they have a defect.
        if (d.situacao != DiferencaDoArquivo::Situacao::Alterado && d.defeito.isEmpty())
            continue;
        const QString cab = u"<div style=\"font-size: 10pt\"><b>Arquivo:</b> "_s + h(d.arquivo) +
                            (d.chave.isEmpty() ? u" (registros comparados inteiros)"_s
                                               : u" (chave: "_s + h(d.chave.join(u", "_s)) + u")"_s) +
                            u"</div>"_s;
        Relatorio::Grupo g{{cab}, {cab}, {}};
        if (!d.defeito.isEmpty())
            g.blocos.append({h(d.defeito)});
        for (const QString& k : d.incluidos)
            g.blocos.append({u"<b>Incluído:</b> "_s + h(k), Traco::Pontilhada});
        for (const QString& k : d.excluidos)
            g.blocos.append({u"<b>Excluído:</b> "_s + h(k), Traco::Pontilhada});
        for (const DiferencaDoArquivo::Alterado& a : d.alterados) {
            QString html = u"<b>Alterado:</b> "_s + h(a.chave) + u"<table cellspacing=\"0\">"_s;
            for (const DiferencaDoArquivo::Campo& f : a.campos)
                html += u"<tr><td>"_s + h(f.elemento) + u"</td><td>"_s + h(f.antes) +
                        u"</td><td>&#x2192;</td><td>"_s + h(f.depois) + u"</td></tr>"_s;
            g.blocos.append({html + u"</table>"_s, Traco::Pontilhada});
        }
        secao.grupos.append(g);
    }
    const Relatorio::Trecho cabecalho{u"<div align=\"center\" style=\"font-size: 12pt\"><b>"_s + h(titulo) +
                                      u"</b></div>"_s};
    // The report carries the fixed file name Comparacao.pdf.
    return Relatorio(titulo, cabecalho, {secao}, {}, u"Comparacao.pdf"_s);
}

} // namespace duduv
