// The self-check of a remittance folder: every file read back as a stream and held against
// the same definitions the generators wrote it with, then the references across files.
#include "autoverificacao.h"

#include "db/decimal.h"
#include "gerador.h"
#include "sicapxml.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <map>

using namespace Qt::StringLiterals;

namespace duduv {
namespace {

// The value checks run once per element of every record (millions in a large movement
// file), so they read the characters themselves instead of through a pattern or a parser.
bool algarismos(QStringView v) {
    if (v.isEmpty())
        return false;
    for (const QChar c : v)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// "yyyy-mm-dd" and a day of the calendar.
bool dataValida(QStringView v) {
    if (v.size() != 10 || v[4] != u'-' || v[7] != u'-')
        return false;
    const QStringView ano = v.first(4), mes = v.sliced(5, 2), dia = v.sliced(8, 2);
    if (!algarismos(ano) || !algarismos(mes) || !algarismos(dia))
        return false;
    return QDate(ano.toInt(), mes.toInt(), dia.toInt()).isValid();
}

// An optional "-", digits, "." and exactly `casas` decimals: the form Ret writes.
bool valorComCasas(QStringView v, int casas) {
    if (v.startsWith(u'-'))
        v = v.sliced(1);
    const qsizetype ponto = v.indexOf(u'.');
    return ponto > 0 && algarismos(v.first(ponto)) && v.size() - ponto - 1 == casas &&
           algarismos(v.sliced(ponto + 1));
}

const QByteArray kDeclaracao = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
// More findings than this in one file say the same thing again: the rest are counted.
constexpr int kMaximoPorArquivo = 10;

// The files and elements by which the execution files name a commitment and its amounts.
const QString kEmpenhos = u"Empenho.xml"_s;
const QString kLiquidacoes = u"Liquidacao.xml"_s;
const QString kPagamentos = u"Pagamento.xml"_s;
const QString kNumeroEmpenho = u"numeroEmpenho"_s;
const QString kValor = u"valor"_s;
const QString kSinal = u"sinal"_s;

QString linhaTexto(qint64 linha) {
    return linha > 0 ? u"linha "_s + QString::number(linha) + u": "_s : QString();
}

// A record as read: its fields in file order, each with its line.
struct Campo_ {
    QString nome;
    QString valor;
    qint64 linha;
};
struct Registro {
    qint64 linha = 0; // the record's start tag
    qint64 linhaFim = 0;
    QList<Campo_> campos;

    const Campo_* campo(QStringView nome) const {
        for (const Campo_& c : campos)
            if (c.nome == nome)
                return &c;
        return nullptr;
    }
};

// What a file's record says of a commitment, for the checks across files.
struct Lancamento {
    QString arquivo;
    qint64 linha = 0;
    QString empenho;
    Decimal valor; // signed: an annulment or reversal counts against
    QString remessa; // the folder it came from, for the messages
};

// The value of an amount with its sign element: "-" subtracts; "+" and the commitment's
// reinforcement "E" add.
std::optional<Decimal> comSinal(const Registro& r) {
    const Campo_* v = r.campo(kValor);
    if (!v)
        return std::nullopt;
    const std::optional<Decimal> d = Decimal::ler(v->valor, u'.');
    if (!d)
        return std::nullopt;
    const Campo_* s = r.campo(kSinal);
    return s && s->valor.trimmed() == u"-"_s ? -*d : *d;
}

// A file read for the XML reader, each block handed to `aoLer` as it passes.
class LeituraConferida : public QIODevice {
public:
    LeituraConferida(QFile& arquivo, std::function<void(const char*, qint64)> aoLer)
        : m_arquivo(arquivo), m_aoLer(std::move(aoLer)) {}
    bool isSequential() const override { return true; }
    bool atEnd() const override { return m_arquivo.atEnd(); }

protected:
    qint64 readData(char* dados, qint64 maximo) override {
        const qint64 n = m_arquivo.read(dados, maximo);
        if (n > 0)
            m_aoLer(dados, n);
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QFile& m_arquivo;
    std::function<void(const char*, qint64)> m_aoLer;
};

class VerificadorArquivo {
public:
    VerificadorArquivo(const Definicao& d, const QString& nome, QList<Achado>* achados)
        : m_d(d), m_nome(nome), m_achados(achados), m_registro(nomeDoRegistro(d.arquivo)) {
        for (int i = 0; i < d.elementos.size(); ++i) {
            const Elemento& e = d.elementos[i];
            m_indice.insert(e.rotulo.isEmpty() ? e.nome : e.rotulo, i);
        }
    }

    std::function<void(const Registro&)> aoRegistro;
    // Why the file could not be read through; empty when it could.
    QString ilegivel;

    void verificar(const QString& caminho) {
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly)) {
            ilegivel = u"não foi possível ler o arquivo ("_s + f.errorString() + u")"_s;
            achar(0, u"O arquivo não pôde ser lido: "_s + f.errorString() + u"."_s,
                  u"Verifique as permissões da pasta e gere a remessa novamente."_s);
            return;
        }
        const qsizetype primeiro = m_achados->size();
        // The reader pulls the file through a device that scans each block for the
        // declaration and the line ends on its way: one pass over the file, in the blocks
        // the reader asks for, whatever the file's size.
        LeituraConferida leitura(f, [this](const char* dados, qint64 n) { conferirLinhas(dados, n); });
        leitura.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        QXmlStreamReader xml(&leitura);
        while (true) {
            const QXmlStreamReader::TokenType t = xml.readNext();
            if (t == QXmlStreamReader::Invalid) {
                if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && !f.atEnd())
                    continue;
                const QString porque = xml.error() == QXmlStreamReader::PrematureEndOfDocumentError
                                           ? u"o arquivo termina no meio do documento (truncado)"_s
                                           : u"XML inválido ("_s + xml.errorString() + u")"_s;
                ilegivel = porque;
                achar(xml.lineNumber(), u"O arquivo não é um XML completo: "_s + porque + u"."_s,
                      u"Gere a remessa novamente; não edite os arquivos gerados."_s);
                break;
            }
            if (t == QXmlStreamReader::EndDocument)
                break;
            token(xml);
        }
        // Whatever the reader left unread still has its line ends checked.
        char resto[1 << 16];
        for (qint64 n; (n = f.read(resto, sizeof resto)) > 0;)
            conferirLinhas(resto, n);
        terminarLinhas();
        // The line-end scan runs a block ahead of the reader: the file's findings in line order.
        std::stable_sort(m_achados->begin() + primeiro, m_achados->end(),
                         [](const Achado& a, const Achado& b) { return a.linha < b.linha; });
        if (m_excedentes > 0)
            m_achados->append({m_nome, 0,
                               u"Autoverificação: mais "_s + QString::number(m_excedentes) +
                                   (m_excedentes == 1 ? u" falha"_s : u" falhas"_s) +
                                   u" neste arquivo, não listadas."_s,
                               u"Corrija as falhas listadas e verifique a remessa novamente."_s});
    }

private:
    void achar(qint64 linha, const QString& problema, const QString& correcao) {
        if (m_contagem++ >= kMaximoPorArquivo) {
            ++m_excedentes;
            return;
        }
        m_achados->append({m_nome, linha, problema, correcao});
    }

    // The declaration line byte for byte and CR LF at the end of every line, on the raw
    // bytes (the XML reader makes every line end alike).
    void conferirLinhas(const char* dados, qint64 n) {
        for (qint64 i = 0; i < n; ++i) {
            const char c = dados[i];
            if (m_primeiraLinha.size() <= kDeclaracao.size() + 1 && m_linhaBruta == 1)
                m_primeiraLinha.append(c);
            if (c == '\n') {
                if (m_linhaBruta == 1)
                    conferirDeclaracao();
                if (m_anterior != '\r' && !m_fimDeLinhaAcusado) {
                    m_fimDeLinhaAcusado = true;
                    achar(m_linhaBruta, u"A linha termina só com LF; o arquivo da remessa usa CR LF."_s,
                          u"Gere a remessa novamente; não edite os arquivos gerados."_s);
                }
                ++m_linhaBruta;
            } else if (m_anterior == '\r' && !m_fimDeLinhaAcusado) {
                m_fimDeLinhaAcusado = true;
                achar(m_linhaBruta, u"CR sem LF no meio da linha; o arquivo da remessa usa CR LF."_s,
                      u"Gere a remessa novamente; não edite os arquivos gerados."_s);
            }
            m_anterior = c;
            m_vazio = false;
        }
    }
    void terminarLinhas() {
        if (m_vazio) {
            achar(0, u"O arquivo está vazio."_s, u"Gere a remessa novamente."_s);
            return;
        }
        if (m_linhaBruta == 1)
            conferirDeclaracao();
        if (m_anterior != '\n' && !m_fimDeLinhaAcusado)
            achar(m_linhaBruta, u"A última linha não termina com CR LF: o arquivo foi cortado ou editado."_s,
                  u"Gere a remessa novamente; não edite os arquivos gerados."_s);
    }
    void conferirDeclaracao() {
        QByteArray linha = m_primeiraLinha;
        while (linha.endsWith('\n') || linha.endsWith('\r'))
            linha.chop(1);
        if (linha != kDeclaracao)
            achar(1, u"A declaração XML difere da que o gerador escreve ("_s + QString::fromLatin1(kDeclaracao) +
                         u")."_s,
                  u"Gere a remessa novamente; não edite os arquivos gerados."_s);
    }

    void token(QXmlStreamReader& xml) {
        switch (xml.tokenType()) {
        case QXmlStreamReader::StartElement: {
            const qint64 linha = xml.lineNumber();
            const QString nome = xml.name().toString();
            ++m_profundidade;
            if (m_profundidade == 1) {
                if (nome != u"Sicap"_s)
                    achar(linha, u"O elemento raiz é <"_s + nome + u">, não <Sicap>."_s,
                          u"Gere a remessa novamente."_s);
            } else if (m_profundidade == 2) {
                if (nome != m_registro)
                    achar(linha, u"O registro é <"_s + nome + u">; neste arquivo é <"_s + m_registro + u">."_s,
                          u"Gere a remessa novamente."_s);
                m_atual = Registro{linha, 0, {}};
            } else if (m_profundidade == 3) {
                m_campo = Campo_{nome, {}, linha};
            } else {
                achar(linha, u"O elemento <"_s + m_campo.nome + u"> contém outro elemento (<"_s + nome + u">)."_s,
                      u"Gere a remessa novamente."_s);
            }
            break;
        }
        case QXmlStreamReader::Characters:
            if (m_profundidade == 3)
                m_campo.valor += xml.text();
            else if (!xml.isWhitespace())
                achar(xml.lineNumber(), u"Texto fora de um elemento: \""_s + xml.text().left(40).toString() + u"\"."_s,
                      u"Gere a remessa novamente."_s);
            break;
        case QXmlStreamReader::EndElement:
            if (m_profundidade == 3) {
                m_atual.campos.append(m_campo);
            } else if (m_profundidade == 2) {
                m_atual.linhaFim = xml.lineNumber();
                conferirRegistro(m_atual);
                if (aoRegistro)
                    aoRegistro(m_atual);
            }
            --m_profundidade;
            break;
        default:
            break;
        }
    }

    bool opcional(int i) const {
        const Elemento& e = m_d.elementos[i];
        return m_d.escrita.omitirVazios.contains(e.rotulo.isEmpty() ? e.nome : e.rotulo);
    }

    void conferirRegistro(const Registro& r) {
        // Elements the layout does not have, or that come twice. An element's name gives one
        // position of the layout, so the positions seen stand for the names.
        std::vector<bool> vistos(static_cast<size_t>(m_d.elementos.size()), false);
        for (const Campo_& c : r.campos) {
            const int i = m_indice.value(c.nome, -1);
            if (i < 0) {
                achar(c.linha, u"O elemento <"_s + c.nome + u"> não faz parte do leiaute de "_s + m_d.arquivo + u"."_s,
                      u"Gere a remessa novamente; não edite os arquivos gerados."_s);
                continue;
            }
            if (vistos[static_cast<size_t>(i)]) {
                achar(c.linha, u"O elemento <"_s + c.nome + u"> aparece duas vezes no registro."_s,
                      u"Gere a remessa novamente; não edite os arquivos gerados."_s);
                continue;
            }
            vistos[static_cast<size_t>(i)] = true;
            conferirValor(m_d.elementos[i], c);
        }
        // Missing elements, named where they belong: before the first element that follows them.
        for (int i = 0; i < m_d.elementos.size(); ++i) {
            if (vistos[static_cast<size_t>(i)] || opcional(i))
                continue;
            const Elemento& e = m_d.elementos[i];
            const QString nome = e.rotulo.isEmpty() ? e.nome : e.rotulo;
            qint64 linha = r.linhaFim;
            for (const Campo_& c : r.campos)
                if (m_indice.value(c.nome, -1) > i) {
                    linha = c.linha;
                    break;
                }
            achar(linha, u"Falta o elemento <"_s + nome + u"> no registro <"_s + m_registro + u"> da linha "_s +
                             QString::number(r.linha) + u"."_s,
                  u"Gere a remessa novamente; não edite os arquivos gerados."_s);
        }
        // Layout order.
        int anterior = -1;
        const Campo_* campoAnterior = nullptr;
        for (const Campo_& c : r.campos) {
            const int i = m_indice.value(c.nome, -1);
            if (i < 0)
                continue;
            if (i < anterior) {
                achar(c.linha, u"O elemento <"_s + c.nome + u"> está fora da ordem do leiaute: vem depois de <"_s +
                                   campoAnterior->nome + u">, mas deveria vir antes."_s,
                      u"Gere a remessa novamente; não edite os arquivos gerados."_s);
                break;
            }
            anterior = i;
            campoAnterior = &c;
        }
    }

    void conferirValor(const Elemento& e, const Campo_& c) {
        const QString& v = c.valor;
        auto falha = [&](const QString& porque) {
            achar(c.linha, u"O valor \""_s + v.left(40) + u"\" de <"_s + c.nome + u"> "_s + porque + u"."_s,
                  u"Gere a remessa novamente; não edite os arquivos gerados."_s);
        };
        if (e.largura != kInteiro && v.size() > e.largura) {
            falha(u"passa da largura do leiaute ("_s + QString::number(e.largura) + u" caracteres)"_s);
            return;
        }
        // An element the generator left unset is written empty.
        if (v.isEmpty())
            return;
        switch (e.tipo) {
        case u'I':
        case u'i': {
            if (!algarismos(v))
                falha(u"não é um número inteiro (só algarismos)"_s);
            break;
        }
        case u'D':
        case u'd': {
            // Ret cuts the date to its argument and the field to its width.
            const int corte = e.largura == kInteiro ? e.argumento : std::min(e.argumento, e.largura);
            if (corte >= 10) {
                if (!dataValida(v))
                    falha(u"não é uma data no formato aaaa-mm-dd"_s);
            } else {
                const QString modelo = u"9999-99-99"_s.left(corte);
                bool ok = v.size() == modelo.size();
                for (qsizetype i = 0; ok && i < v.size(); ++i)
                    ok = modelo[i] == u'9' ? v[i].isDigit() : v[i] == modelo[i];
                if (!ok)
                    falha(u"não é o começo de uma data aaaa-mm-dd"_s);
            }
            break;
        }
        case u'V':
        case u'v': {
            // Ret's form: an optional "-", digits, "." and two decimals (one with argument 1).
            if (!valorComCasas(v, e.argumento == 1 ? 1 : 2))
                falha(e.argumento == 1 ? u"não é um valor com uma casa decimal (ex.: 1234.5 ou -12.3)"_s
                                       : u"não é um valor com duas casas decimais (ex.: 1234.50 ou -12.30)"_s);
            break;
        }
        default:
            break; // text and values stored as composed: their width only
        }
    }

    const Definicao& m_d;
    QString m_nome;
    QList<Achado>* m_achados;
    QString m_registro;
    QHash<QString, int> m_indice;
    int m_contagem = 0;
    int m_excedentes = 0;

    QByteArray m_primeiraLinha;
    qint64 m_linhaBruta = 1;
    char m_anterior = 0;
    bool m_vazio = true;
    bool m_fimDeLinhaAcusado = false;

    int m_profundidade = 0;
    Registro m_atual;
    Campo_ m_campo;
};

// The files of a folder by their name without regard to case (Windows folders), the name
// as found.
QHash<QString, QString> arquivosDaPasta(const QString& pasta) {
    QHash<QString, QString> r;
    for (const QString& n : QDir(pasta).entryList({u"*.xml"_s, u"*.XML"_s}, QDir::Files))
        r.insert(n.toLower(), n);
    return r;
}

const Definicao* definicaoDe(const Cronograma& c, const QString& arquivo) {
    for (const Etapa& e : c)
        if (e.definicao && e.arquivo().compare(arquivo, Qt::CaseInsensitive) == 0)
            return e.definicao;
    return nullptr;
}

// The reference and exercise a folder says it holds: its InfoRemessa.xml first, else its
// name (BIM032023, ORC_INICIAL).
struct Identidade {
    QString referencia, exercicio, gestora;
};
Identidade identidadeDaPasta(const QString& pasta) {
    Identidade id;
    const QHash<QString, QString> arquivos = arquivosDaPasta(pasta);
    if (const QString info = arquivos.value(u"inforemessa.xml"_s); !info.isEmpty()) {
        QFile f(QDir(pasta).filePath(info));
        if (f.open(QIODevice::ReadOnly)) {
            QXmlStreamReader xml(&f);
            while (!xml.atEnd() && !xml.hasError()) {
                if (xml.readNext() != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == u"bimestre"_s) {
                    bool ok = false;
                    const int b = xml.readElementText().trimmed().toInt(&ok);
                    if (ok && b >= 0 && b <= 8)
                        id.referencia = QString::number(b).rightJustified(2, u'0');
                } else if (xml.name() == u"exercicio"_s) {
                    id.exercicio = xml.readElementText().trimmed();
                } else if (xml.name() == u"idUnidadeGestora"_s) {
                    id.gestora = xml.readElementText().trimmed();
                }
            }
        }
    }
    const QString nome = QDir(QDir::cleanPath(pasta)).dirName();
    static const QRegularExpression bim(u"^BIM(0[1-8])([0-9]{4})$"_s, QRegularExpression::CaseInsensitiveOption);
    if (const auto m = bim.match(nome); m.hasMatch()) {
        if (id.referencia.isEmpty())
            id.referencia = m.captured(1);
        if (id.exercicio.isEmpty())
            id.exercicio = m.captured(2);
    } else if (nome.compare(u"ORC_INICIAL"_s, Qt::CaseInsensitive) == 0 && id.referencia.isEmpty()) {
        id.referencia = u"00"_s;
    }
    return id;
}

// The execution records of one folder that the checks across files need.
struct Execucao {
    QList<Lancamento> empenhos, liquidacoes, pagamentos;
    QList<Lancamento> referencias; // every record of another file that names a commitment
};

// Reads what the checks across files need from the files of a folder, through the same
// check (its findings go to `achados`, or nowhere for an earlier remittance).
void lerExecucao(const Cronograma& c, const QString& pasta, const QString& remessa, Execucao& ex,
                 QList<Achado>* achados, QStringList* verificados, QStringList* ilegiveis,
                 const QStringList& arquivos) {
    const QHash<QString, QString> presentes = arquivosDaPasta(pasta);
    QList<Achado> descartados;
    for (const QString& arquivo : arquivos) {
        const QString real = presentes.value(arquivo.toLower());
        const Definicao* d = definicaoDe(c, arquivo);
        if (real.isEmpty() || !d)
            continue;
        VerificadorArquivo v(*d, real, achados ? achados : &descartados);
        const bool temEmpenho = d->indice(kNumeroEmpenho) >= 0;
        const bool ehEmpenho = arquivo.compare(kEmpenhos, Qt::CaseInsensitive) == 0;
        const bool ehLiq = arquivo.compare(kLiquidacoes, Qt::CaseInsensitive) == 0;
        const bool ehPag = arquivo.compare(kPagamentos, Qt::CaseInsensitive) == 0;
        if (temEmpenho) {
            v.aoRegistro = [&, real](const Registro& r) {
                const Campo_* n = r.campo(kNumeroEmpenho);
                if (!n || n->valor.trimmed().isEmpty())
                    return;
                Lancamento l{real, r.linha, n->valor.trimmed(), {}, remessa};
                if (ehEmpenho || ehLiq || ehPag) {
                    const std::optional<Decimal> valor = comSinal(r);
                    if (!valor)
                        return; // the value check already named it
                    l.valor = *valor;
                }
                if (ehEmpenho)
                    ex.empenhos.append(l);
                else
                    ex.referencias.append(l);
                if (ehLiq)
                    ex.liquidacoes.append(l);
                if (ehPag)
                    ex.pagamentos.append(l);
            };
        }
        v.verificar(QDir(pasta).filePath(real));
        if (verificados)
            verificados->append(real);
        if (ilegiveis && !v.ilegivel.isEmpty())
            ilegiveis->append(real + u" ("_s + v.ilegivel + u")"_s);
    }
}

QString nomeDaRemessa(const QString& ref) {
    if (ref == u"00"_s)
        return u"orçamento"_s;
    if (fechamento(ref))
        return ref + u"ª remessa"_s;
    return ref + u"º bimestre"_s;
}

// The earlier bimesters a reference's execution files lean on: every one before it in the
// exercise.
QStringList bimestresAnteriores(const QString& ref) {
    bool ok = false;
    const int n = ref.toInt(&ok);
    QStringList r;
    if (!ok)
        return r;
    for (int b = 1; b < std::min(n, 7); ++b)
        r << QString::number(b).rightJustified(2, u'0');
    return r;
}

void conferirCruzamentos(const Cronograma& c, const PedidoVerificacao& pedido, const Identidade& id,
                         const QStringList& arquivos, Autoverificacao& v) {
    Execucao atual;
    QStringList ilegiveis;
    lerExecucao(c, pedido.pasta, {}, atual, &v.achados, &v.verificados, &ilegiveis, arquivos);
    if (atual.referencias.isEmpty())
        return; // nothing names a commitment
    if (v.referencia.isEmpty()) {
        v.naoVerificado << u"As verificações entre arquivos não foram feitas: sem a referência da remessa não "
                           u"se sabe de quais bimestres anteriores são os empenhos citados."_s;
        return;
    }

    // The earlier remittances of the same exercise and entity, by bimester.
    const QStringList precisa = bimestresAnteriores(v.referencia);
    QMap<QString, QString> anteriores;
    QStringList recusadas;
    for (const QString& pasta : pedido.anteriores) {
        const Identidade outra = identidadeDaPasta(pasta);
        if (outra.referencia.isEmpty() || !precisa.contains(outra.referencia)) {
            continue;
        }
        if (!id.exercicio.isEmpty() && outra.exercicio != id.exercicio) {
            recusadas << QDir::toNativeSeparators(pasta) + u" é do exercício "_s + outra.exercicio;
            continue;
        }
        if (!id.gestora.isEmpty() && !outra.gestora.isEmpty() && outra.gestora != id.gestora) {
            recusadas << QDir::toNativeSeparators(pasta) + u" é de outra unidade gestora ("_s + outra.gestora + u")"_s;
            continue;
        }
        if (!anteriores.contains(outra.referencia)) // the first given for a bimester stands
            anteriores.insert(outra.referencia, pasta);
    }
    QStringList faltam;
    for (const QString& b : precisa)
        if (!anteriores.contains(b))
            faltam << nomeDaRemessa(b);
    if (!faltam.isEmpty()) {
        QString porque = u"As verificações entre arquivos (empenhos citados e somas de liquidações e "
                         u"pagamentos por empenho) não foram feitas: faltam no histórico as remessas do "_s +
                         faltam.join(u", "_s) + u" do exercício"_s +
                         (id.exercicio.isEmpty() ? QString() : u" "_s + id.exercicio) +
                         u", onde estão os empenhos que esta remessa pode citar."_s;
        if (!recusadas.isEmpty())
            porque += u" Pastas não usadas: "_s + recusadas.join(u"; "_s) + u"."_s;
        v.naoVerificado << porque;
        return;
    }
    // The earlier remittances in bimester order, then this one: sums follow the order sent.
    Execucao ex;
    for (auto it = anteriores.cbegin(); it != anteriores.cend(); ++it) {
        QStringList ruins;
        lerExecucao(c, it.value(), nomeDaRemessa(it.key()), ex, nullptr, nullptr, &ruins, arquivos);
        if (!ruins.isEmpty()) {
            v.naoVerificado << u"As verificações entre arquivos não foram feitas: a remessa do "_s +
                                   nomeDaRemessa(it.key()) + u" no histórico ("_s +
                                   QDir::toNativeSeparators(it.value()) + u") tem arquivos ilegíveis: "_s +
                                   ruins.join(u", "_s) + u"."_s;
            return;
        }
    }
    if (!ilegiveis.isEmpty()) {
        v.naoVerificado << u"As verificações entre arquivos não foram feitas: arquivos ilegíveis nesta remessa: "_s +
                               ilegiveis.join(u", "_s) + u"."_s;
        return;
    }
    ex.empenhos += atual.empenhos;
    ex.liquidacoes += atual.liquidacoes;
    ex.pagamentos += atual.pagamentos;
    ex.referencias += atual.referencias;

    // Every commitment net of its annulments.
    std::map<QString, Decimal> liquido;
    for (const Lancamento& e : ex.empenhos)
        liquido[e.empenho] += e.valor;

    const QString correcao = u"Confira o empenho na contabilidade e gere a remessa novamente."_s;
    for (const Lancamento& r : ex.referencias) {
        if (!r.remessa.isEmpty() || liquido.count(r.empenho))
            continue;
        v.achados.append({r.arquivo, r.linha,
                          u"Autoverificação: o registro cita o empenho "_s + r.empenho +
                              u", que não está no Empenho.xml desta remessa nem das anteriores do exercício."_s,
                          correcao});
    }

    // Liquidations and payments summed per commitment in the order sent; the record that
    // takes the sum past the commitment's net amount is the one named.
    auto somar = [&](const QList<Lancamento>& lancamentos, const QString& oque) {
        std::map<QString, Decimal> soma;
        QSet<QString> acusados;
        for (const Lancamento& l : lancamentos) {
            const auto emp = liquido.find(l.empenho);
            if (emp == liquido.end())
                continue;
            Decimal& s = soma[l.empenho];
            s += l.valor;
            if (s > emp->second && !acusados.contains(l.empenho)) {
                acusados.insert(l.empenho);
                const QString texto =
                    u"Autoverificação: "_s + oque + u" do empenho "_s + l.empenho + u" somam "_s + s.texto(2) +
                    u", mais que o valor do empenho líquido das anulações ("_s + emp->second.texto(2) + u")"_s +
                    (l.remessa.isEmpty() ? u"."_s : u" já na remessa do "_s + l.remessa + u"."_s);
                v.achados.append({l.remessa.isEmpty() ? l.arquivo : l.arquivo + u" ("_s + l.remessa + u")"_s,
                                  l.linha, texto, correcao});
            }
        }
    };
    somar(ex.liquidacoes, u"as liquidações"_s);
    somar(ex.pagamentos, u"os pagamentos"_s);
}

} // namespace

QString Autoverificacao::veredito() const {
    if (!remessa)
        return u"A pasta "_s + QDir::toNativeSeparators(pasta) +
               u" não é uma pasta de remessa: nenhum arquivo da remessa SICAP foi encontrado nela."_s;
    QSet<QString> arquivos;
    for (const Achado& a : achados)
        arquivos.insert(a.arquivo);
    QString t;
    if (achados.isEmpty())
        t = u"Autoverificação: a remessa passou ("_s + QString::number(verificados.size()) +
            (verificados.size() == 1 ? u" arquivo verificado)."_s : u" arquivos verificados)."_s);
    else
        t = u"Autoverificação: "_s + QString::number(achados.size()) +
            (achados.size() == 1 ? u" falha"_s : u" falhas"_s) + u" em "_s + QString::number(arquivos.size()) +
            (arquivos.size() == 1 ? u" arquivo"_s : u" arquivos"_s) + u" de "_s +
            QString::number(verificados.size()) + u" verificados."_s;
    if (!naoVerificado.isEmpty())
        t += u" "_s + naoVerificado.join(u" "_s);
    return t;
}

QString textoDoAchado(const Achado& a) {
    QString p = a.problema;
    if (!p.startsWith(u"Autoverificação: "_s))
        p = u"Autoverificação: "_s + p;
    if (a.linha > 0)
        p.insert(17, linhaTexto(a.linha));
    return p;
}

Autoverificacao verificarRemessa(const Cronograma& cronograma, const PedidoVerificacao& pedido) {
    Autoverificacao v;
    v.pasta = pedido.pasta;
    const Identidade id = identidadeDaPasta(pedido.pasta);
    v.referencia = pedido.referencia.isEmpty() ? id.referencia : pedido.referencia;
    v.exercicio = id.exercicio;

    // The schedule's files in its order, once each.
    QStringList doCronograma;
    std::vector<const Etapa*> etapas;
    for (const Etapa& e : cronograma)
        etapas.push_back(&e);
    std::stable_sort(etapas.begin(), etapas.end(), [](const Etapa* a, const Etapa* b) { return a->ordem < b->ordem; });
    QStringList esperados;
    for (const Etapa* e : etapas) {
        if (!doCronograma.contains(e->arquivo()))
            doCronograma << e->arquivo();
        if (e->referencias.contains(v.referencia) && !esperados.contains(e->arquivo()))
            esperados << e->arquivo();
    }

    const QHash<QString, QString> presentes = arquivosDaPasta(pedido.pasta);
    QStringList encontrados;
    for (const QString& a : doCronograma)
        if (presentes.contains(a.toLower()))
            encontrados << a;
    v.remessa = QFileInfo(pedido.pasta).isDir() && !encontrados.isEmpty();
    if (!v.remessa)
        return v;

    if (v.referencia.isEmpty())
        v.naoVerificado << u"A referência da remessa não foi informada nem pôde ser lida do InfoRemessa.xml ou do "
                           u"nome da pasta: os arquivos que faltam não foram procurados."_s;
    for (const QString& a : esperados)
        if (!presentes.contains(a.toLower()))
            v.achados.append({a, 0,
                              u"Autoverificação: o arquivo "_s + a + u" da remessa do "_s + nomeDaRemessa(v.referencia) +
                                  u" não está na pasta."_s,
                              u"Gere a remessa novamente; o arquivo que não pôde ser gravado está no log."_s});

    // The execution files that name a commitment, read once for both checks; the others alone.
    // Only the files sent in the same remittances as the commitments: a file of the closing
    // remittances (fixed assets) may name a commitment of any earlier exercise.
    QStringList referenciasDosEmpenhos;
    for (const Etapa* e : etapas)
        if (e->arquivo().compare(kEmpenhos, Qt::CaseInsensitive) == 0)
            referenciasDosEmpenhos += e->referencias;
    auto comOsEmpenhos = [&](const QString& arquivo) {
        for (const Etapa* e : etapas)
            if (e->arquivo().compare(arquivo, Qt::CaseInsensitive) == 0)
                for (const QString& r : e->referencias)
                    if (referenciasDosEmpenhos.contains(r))
                        return true;
        return false;
    };
    QStringList execucao;
    for (const QString& a : encontrados) {
        const Definicao* d = definicaoDe(cronograma, a);
        if (d && d->indice(kNumeroEmpenho) >= 0 && comOsEmpenhos(a))
            execucao << a;
    }
    for (const QString& a : encontrados) {
        if (execucao.contains(a))
            continue;
        VerificadorArquivo f(*definicaoDe(cronograma, a), presentes.value(a.toLower()), &v.achados);
        f.verificar(QDir(pedido.pasta).filePath(presentes.value(a.toLower())));
        v.verificados << presentes.value(a.toLower());
    }
    conferirCruzamentos(cronograma, pedido, id, execucao, v);

    // The findings file by file, in schedule order; each file's as its check gave them.
    std::stable_sort(v.achados.begin(), v.achados.end(), [&](const Achado& a, const Achado& b) {
        auto posicao = [&](const QString& arquivo) {
            for (qsizetype i = 0; i < doCronograma.size(); ++i)
                if (arquivo.startsWith(doCronograma[i], Qt::CaseInsensitive))
                    return i;
            return doCronograma.size();
        };
        return posicao(a.arquivo) < posicao(b.arquivo);
    });
    return v;
}

QStringList remessasVizinhas(const QString& pasta) {
    const QFileInfo propria(QDir::cleanPath(pasta));
    QStringList r;
    static const QRegularExpression nome(u"^(BIM0[1-8][0-9]{4}|ORC_INICIAL)$"_s, QRegularExpression::CaseInsensitiveOption);
    const QDir pai = propria.absoluteDir();
    for (const QString& n : pai.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (nome.match(n).hasMatch() && n != propria.fileName())
            r << pai.filePath(n);
    return r;
}

void registrarNoLog(TdmGerador& g, const Autoverificacao& v) {
    const QString antes = g.ctx.Arquivo;
    for (const Achado& a : v.achados) {
        g.ctx.Arquivo = a.arquivo;
        g.LOG(u"I", textoDoAchado(a), a.correcao);
    }
    g.ctx.Arquivo = antes;
}

} // namespace duduv
