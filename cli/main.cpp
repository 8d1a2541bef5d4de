// duduv-gerar: the remittance generator without the window. It runs the same generation
// as the window: for schedulers and for people who work on a terminal.
#include "db/conexao.h"
#include "db/idioma.h"
#include "db/plataforma.h"
#include "engine/autoverificacao.h"
#include "engine/comparacao.h"
#include "engine/exclusividade.h"
#include "engine/gerador.h"
#include "engine/historico.h"
#include "engine/valores.h"
#include "generators/cronograma.h"
#include "lote.h"
#include "terminal.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;
using namespace duduv;

namespace {

using cli::escrever;
using enum cli::Saida;

// Printed whole for -h/--help, and after the parser's error text when parsing fails. It is
// converted with fromUtf8, so its accented letters must stay UTF-8 in the source. It also
// documents the exit codes and every JSON key that this file writes, so a key renamed below has to
// be renamed here too.
const char* kAjuda =
    "Uso: duduv-gerar --referencia RR --entidade N --saida PASTA [opções]\n"
    "\n"
    "Gera a remessa SICAP do Tribunal de Contas do Estado do Tocantins a partir do banco da\n"
    "contabilidade, como a janela de geração.\n"
    "\n"
    "Opções:\n"
    "  --referencia RR      referência: 00 (orçamento), 01 a 06 (bimestres), 07 ou 08 (remessas\n"
    "                       de encerramento)\n"
    "  --entidade N         código da entidade (0 para todas numa só remessa); vários códigos\n"
    "                       separados por vírgula (1,3,4) ou \"todas\" (as entidades que a janela\n"
    "                       mostra) fazem uma geração por entidade, cada uma na subpasta de\n"
    "                       --saida com o código da entidade; a remessa 08, que cobre todas as\n"
    "                       entidades, é gerada uma vez\n"
    "  --saida PASTA        pasta onde a subpasta da remessa será criada\n"
    "  --programa PASTA     pasta do programa, onde estão o VORN.INI e o LOG_ZENTA.XML\n"
    "                       (padrão: variável DUDUV_PROGRAMA, ou a pasta do executável)\n"
    "  --json               imprime um documento JSON com o resultado em vez da tabela (veja\n"
    "                       abaixo)\n"
    "  --instalacoes ARQUIVO  gera a mesma referência em várias instalações: o arquivo tem uma\n"
    "                       pasta do programa por linha, ou \"nome = pasta\" (linhas vazias e\n"
    "                       começadas por # são ignoradas); cada instalação gera na subpasta de\n"
    "                       --saida com o seu nome. Cada geração de um lote roda num processo\n"
    "                       próprio: a falha de uma não para as outras. Ao fim, uma tabela (ou\n"
    "                       JSON: referencia, saida, codigoSaida e execucoes, cada uma com\n"
    "                       instalacao, entidade, saida, codigoSaida, desfecho, motivo, segundos\n"
    "                       e resultado, o JSON da própria geração); o código de saída é o\n"
    "                       maior entre as gerações\n"
    "  --listar-entidades   lista as entidades como a janela de geração as mostra (com --json:\n"
    "                       entidades, com codigo e texto, e padrao, a entidade da instalação)\n"
    "  --verificar PASTA    autoverificação de uma pasta de remessa já gerada (sem banco): a\n"
    "                       declaração, CR LF, a raiz, os registros, a ordem, a largura e o tipo\n"
    "                       de cada valor pelo leiaute, e os empenhos citados e as somas de\n"
    "                       liquidações e pagamentos por empenho; com --referencia RR confere os\n"
    "                       arquivos que faltam mesmo sem o InfoRemessa.xml. Código de saída 0\n"
    "                       sem falhas, 1 com falhas, 5 se a pasta não é uma remessa\n"
    "  --anteriores PASTA   (com --verificar, repetível) a pasta de uma remessa anterior do mesmo\n"
    "                       exercício e entidade; sem ela, as pastas de remessa ao lado da\n"
    "                       verificada\n"
    "  --pacote             gera o pacote (PASTA.zip ao lado da subpasta, com o MANIFESTO.json)\n"
    "                       também quando a remessa tem problemas impeditivos; sem a opção, só\n"
    "                       quando não tem\n"
    "  --historico          lista as gerações guardadas no histórico da instalação (todas, ou\n"
    "                       as de --referencia e --entidade), da mais nova para a mais antiga\n"
    "  --comparar           com --saida, compara a geração com a anterior da mesma referência e\n"
    "                       entidade; sem --saida, compara as duas últimas gerações de\n"
    "                       --referencia e --entidade guardadas no histórico\n"
    "  -h, --help           mostra esta ajuda\n"
    "\n"
    "Código de saída: 0 gerada sem problemas; 1 com problemas indicativos; 2 com problemas\n"
    "impeditivos; 3 interrompida por uma verificação; 4 cancelada (Ctrl+C); 5 outra falha;\n"
    "6 recusada porque outra geração está em andamento na mesma instalação ou no mesmo banco.\n"
    "\n"
    "O documento JSON (--json) tem: referencia, entidade, saida, pasta (a subpasta da remessa),\n"
    "desfecho (gerado, interrompido, cancelado, recusado ou falha), codigoSaida, mensagens (titulo e\n"
    "texto de cada mensagem mostrada), relatorios (os PDF gravados), log (os problemas:\n"
    "ARQUIVO, TIPOERRO, PROBLEMA, CORRECAO) e arquivos, um objeto por arquivo iniciado, na\n"
    "ordem da geração, com:\n"
    "  ARQUIVO, TIPO_ARQUIVO, REGISTROS, DATA, TAMANHO, STATUS  a linha do registro de\n"
    "                       arquivos gerados, ARQUIVO com o nome inteiro\n"
    "  caminho              o arquivo gravado (vazio quando não foi gravado)\n"
    "  bytes                o tamanho gravado, em bytes (-1 quando não foi gravado)\n"
    "  sha256               o SHA-256 do arquivo gravado, em hexadecimal\n"
    "  status               o código da situação (1 sucesso, 4 indicativos, 3 sem registros,\n"
    "                       0 impeditivos; null quando não terminou)\n"
    "  situacao             a legenda da situação\n"
    "  segundos             o tempo que o arquivo levou\n"
    "Tem ainda pacote (o .zip gravado ao lado da subpasta, ou vazio) e semPacote (por que não foi\n"
    "gravado), historico (a pasta desta geração no histórico) e semHistorico (por que não foi\n"
    "guardada) e, com --comparar, comparacao: anterior e atual (nome, inicio, problemas), iguais\n"
    "e arquivos, cada um com arquivo, situacao (igual, alterado, novo, removido), registrosAntes,\n"
    "registrosDepois, chave (os elementos que identificam o registro; vazia: o registro inteiro),\n"
    "incluidos, excluidos, alterados (chave e campos: elemento, antes, depois) e defeito.\n";

// Gives the word stored in the JSON "desfecho" key for each outcome of a generation. The "falha"
// word is never produced here: the failure paths write it directly. A value outside the four
// listed cases falls through the switch and yields an empty string.
QString desfechoTexto(TdmGerador::Desfecho d) {
    switch (d) {
    case TdmGerador::Desfecho::Gerado:
        return u"gerado"_s;
    case TdmGerador::Desfecho::Interrompido:
        return u"interrompido"_s;
    case TdmGerador::Desfecho::Cancelado:
        return u"cancelado"_s;
    case TdmGerador::Desfecho::Recusado:
        return u"recusado"_s;
    }
    return {};
}

// Turns each row of a Cds into one JSON object with a key per field of its layout. A Cds that is
// not open gives an empty array. Integer fields with text become JSON numbers, so REGISTROS "12"
// becomes 12, while an empty integer field stays "" instead of turning into 0.
QJsonArray linhas(Cds& cds) {
    QJsonArray linhas;
    if (!cds.aberto())
        return linhas;
    // The walk moves the Cds cursor and leaves it at the end. Any later reader, such as
    // imprimirRegistro, must rewind with primeiro() first.
    for (cds.primeiro(); !cds.fim(); cds.proximo()) {
        QJsonObject o;
        for (const Campo& c : cds.layout()) {
            const QString v = cds.texto(c.nome);
            if (c.tipo == TipoCampo::Inteiro && !v.isEmpty())
                o.insert(c.nome, v.toLongLong());
            else
                o.insert(c.nome, v);
        }
        linhas.append(o);
    }
    return linhas;
}

// The registry's rows with each file's whole name and what a script needs of it.
QJsonArray arquivosGerados(TdmGerador& g) {
    // Row i of the registry is paired with arquivosDaRemessa[i], so both lists must follow the
    // same order of files. The loop stops at the shorter list, and any extra registry rows keep
    // only their own fields.
    QJsonArray arquivos = linhas(g.CdsGerando);
    for (qsizetype i = 0; i < arquivos.size() && i < g.arquivosDaRemessa.size(); ++i) {
        const ArquivoDaRemessa& a = g.arquivosDaRemessa[i];
        QJsonObject o = arquivos[i].toObject();
        o.insert(u"ARQUIVO"_s, a.arquivo);
        o.insert(u"caminho"_s, a.caminho);
        o.insert(u"bytes"_s, a.bytes);
        o.insert(u"sha256"_s, QString::fromLatin1(a.sha256));
        // An empty optional status means the file did not finish. In that case status is JSON null
        // and situacao is an empty string, instead of a legend for some code.
        o.insert(u"status"_s, a.status ? QJsonValue(*a.status) : QJsonValue());
        o.insert(u"situacao"_s, a.status ? legendaDoStatus(QString::number(*a.status)) : QString());
        o.insert(u"segundos"_s, a.segundos);
        arquivos[i] = o;
    }
    return arquivos;
}

// Prints the registry as an aligned text table on stdout for the non-JSON run. Each column is as
// wide as the longest of its header and its cells. Only the third column, "Registros", is
// right-justified: with the 9-character header, a count of "12" prints as seven spaces followed by
// 12.
void imprimirRegistro(TdmGerador& g) {
    Cds& registro = g.CdsGerando;
    QStringList cabecalho = {u"Arquivo"_s, u"Remessa"_s, u"Registros"_s,
                             u"Data"_s,    u"Tamanho"_s, u"Situação"_s};
    QList<QStringList> tabela;
    for (registro.primeiro(); !registro.fim(); registro.proximo())
        tabela.append({registro.posicao() < g.arquivosDaRemessa.size()
                           ? g.arquivosDaRemessa[registro.posicao()].arquivo
                           : registro.texto(u"ARQUIVO"),
                       registro.texto(u"TIPO_ARQUIVO"), registro.texto(u"REGISTROS"),
                       registro.data(u"DATA").toString(u"dd/MM/yyyy"_s), registro.texto(u"TAMANHO"), [&] {
                           // Shows the legend for a known status code and falls back to the raw
                           // code when legendaDoStatus returns nothing.
                           const QString status = registro.texto(u"STATUS");
                           const QString legenda = legendaDoStatus(status);
                           return legenda.isEmpty() ? status : legenda;
                       }()});
    // The widths start from the six headers, and every row built above also has six cells, so
    // larguras[i] stays in range.
    QList<qsizetype> larguras;
    for (const QString& c : cabecalho)
        larguras.append(c.size());
    for (const QStringList& l : tabela)
        for (qsizetype i = 0; i < l.size(); ++i)
            larguras[i] = std::max(larguras[i], l[i].size());
    // Each cell is padded and followed by two spaces. trimmed() then drops the padding after the
    // last column, so lines carry no trailing blanks.
    auto linha = [&](const QStringList& l) {
        QString s;
        for (qsizetype i = 0; i < l.size(); ++i)
            s += (i == 2 ? l[i].rightJustified(larguras[i]) : l[i].leftJustified(larguras[i])) + u"  "_s;
        escrever(stdout, s.trimmed() + u"\n"_s);
    };
    linha(cabecalho);
    for (const QStringList& l : tabela)
        linha(l);
}

// --verificar: a folder already written, checked without the database. The verdict and
// the findings, or JSON; 0 clean, 1 findings, 5 not a remittance folder.
QJsonObject jsonDaVerificacao(const Autoverificacao& v) {
    // Builds the verification JSON used both by --verificar and by the "autoverificacao" key of a
    // generation's JSON. limpa and veredito are computed by Autoverificacao, not here.
    QJsonArray achados;
    for (const Achado& a : v.achados)
        achados.append(QJsonObject{{u"ARQUIVO"_s, a.arquivo},
                                   {u"linha"_s, a.linha},
                                   {u"PROBLEMA"_s, textoDoAchado(a)},
                                   {u"CORRECAO"_s, a.correcao}});
    return QJsonObject{{u"pasta"_s, v.pasta},
                       {u"remessa"_s, v.remessa},
                       {u"referencia"_s, v.referencia},
                       {u"exercicio"_s, v.exercicio},
                       {u"limpa"_s, v.limpa()},
                       {u"veredito"_s, v.veredito()},
                       {u"verificados"_s, QJsonArray::fromStringList(v.verificados)},
                       {u"naoVerificado"_s, QJsonArray::fromStringList(v.naoVerificado)},
                       {u"achados"_s, achados}};
}

// anteriores is taken by value so it can be replaced. When no --anteriores was given, the
// remittance folders next to the checked one are used as the earlier remittances.
int verificarPasta(const QString& pasta, const QString& referencia, QStringList anteriores, bool emJson) {
    if (anteriores.isEmpty())
        anteriores = remessasVizinhas(pasta);
    const Autoverificacao v = verificarRemessa(geradores::cronograma(), {pasta, referencia, anteriores});
    // A folder that is not a remittance gives Falha, a remittance with no findings gives Sucesso,
    // and any finding gives Indicativos. The help text lists these as 5, 0 and 1.
    const int codigo = !v.remessa ? Falha : v.achados.isEmpty() ? Sucesso : Indicativos;
    if (emJson) {
        QJsonObject o = jsonDaVerificacao(v);
        o.insert(u"codigoSaida"_s, codigo);
        escrever(stdout, QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)));
        // In JSON mode the error still goes to stderr, so stdout holds nothing but the one JSON
        // document.
        if (!v.remessa)
            escrever(stderr, u"Erro: "_s + v.veredito() + u"\n"_s);
        return codigo;
    }
    if (!v.remessa) {
        escrever(stderr, u"Erro: "_s + v.veredito() + u"\n"_s);
        return codigo;
    }
    // Text mode prints the verdict, then one indented "file: finding" line for each finding.
    escrever(stdout, v.veredito() + u"\n"_s);
    for (const Achado& a : v.achados)
        escrever(stdout, u"  "_s + a.arquivo + u": "_s + textoDoAchado(a) + u"\n"_s);
    return codigo;
}

// Qt's own diagnostics (fonts, runtime folders of the offscreen platform) are noise to the
// person at the terminal; DUDUV_DEPURAR shows them.
void mensagensDoQt(QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
    // Fatal messages are always written, because the process is about to end. Every other Qt
    // message is dropped unless DUDUV_DEPURAR is set in the environment.
    if (tipo == QtFatalMsg || qEnvironmentVariableIsSet("DUDUV_DEPURAR"))
        escrever(stderr, texto + u"\n"_s);
}

// The history's runs as listed and in JSON.
QJsonObject jsonDaExecucao(const ExecucaoRegistrada& e) {
    // inicio is written as ISO date-time with milliseconds, so two runs started in the same second
    // still sort apart.
    return QJsonObject{{u"nome"_s, e.nome},
                       {u"pasta"_s, e.pasta},
                       {u"referencia"_s, e.referencia},
                       {u"entidade"_s, e.entidade},
                       {u"exercicio"_s, e.exercicio},
                       {u"inicio"_s, e.inicio.toString(Qt::ISODateWithMs)},
                       {u"desfecho"_s, e.desfecho},
                       {u"problemas"_s, e.problemas},
                       {u"arquivos"_s, e.arquivos},
                       {u"pastaRemessa"_s, e.pastaRemessa},
                       {u"pacote"_s, e.pacote},
                       {u"defeito"_s, e.defeito}};
}

// Lists the runs that h.listar returns for the reference and entity, or for all runs when these
// are empty or unset. JSON mode adds the history folder. The function returns Sucesso even when
// nothing is stored.
int listarHistorico(const Historico& h, const QString& bim, std::optional<qint64> entidade, bool emJson) {
    const QList<ExecucaoRegistrada> execucoes = h.listar(bim, entidade);
    if (emJson) {
        QJsonArray lista;
        for (const ExecucaoRegistrada& e : execucoes)
            lista.append(jsonDaExecucao(e));
        escrever(stdout, QString::fromUtf8(
                             QJsonDocument(QJsonObject{{u"historico"_s, h.pasta()}, {u"execucoes"_s, lista}})
                                 .toJson(QJsonDocument::Indented)));
        return Sucesso;
    }
    escrever(stdout, u"Histórico em "_s + QDir::toNativeSeparators(h.pasta()) + u" (guarda as "_s +
                         QString::number(h.manter()) + u" gerações mais novas)\n"_s);
    if (execucoes.isEmpty())
        escrever(stdout, u"Nenhuma geração guardada.\n"_s);
    for (const ExecucaoRegistrada& e : execucoes) {
        // Each line gives date, reference, entity, exercise, outcome ("?" when unknown) and
        // problems, then the file count and the run's name. The problem kind is lower-cased and
        // given a plural "s": problemas "Indicativo" prints as "com problemas indicativos".
        QString linha = e.inicio.toString(u"dd/MM/yyyy HH:mm:ss"_s) + u"  ref. "_s + e.referencia +
                        u"  entidade "_s + QString::number(e.entidade) + u"  "_s + e.exercicio + u"  "_s +
                        (e.desfecho.isEmpty() ? u"?"_s : e.desfecho) + u"  "_s +
                        (e.problemas.isEmpty() ? u"sem problemas"_s
                                               : u"com problemas "_s + e.problemas.toLower() + u"s"_s) +
                        u"  "_s + QString::number(e.arquivos) + u" arquivos  "_s + e.nome;
        // A run the history could not read fully is still listed, with the defect appended.
        if (!e.defeito.isEmpty())
            linha += u"  (danificada: "_s + e.defeito + u")"_s;
        escrever(stdout, linha + u"\n"_s);
    }
    return Sucesso;
}

// The comparison of a run with the complete run before it of the same reference and entity.
QJsonObject compararNoHistorico(const Historico& h, const ExecucaoRegistrada& atual, bool emJson) {
    // Returns the comparison JSON, or an object with only "erro". The caller checks that key to
    // pick the exit code. Text is printed only outside JSON mode, and the caller decides where the
    // JSON goes.
    const std::optional<ExecucaoRegistrada> anterior = h.anteriorA(atual);
    if (!anterior) {
        const QString texto = u"Não há geração anterior da referência "_s + atual.referencia +
                              u" e da entidade "_s + QString::number(atual.entidade) +
                              u" no histórico para comparar."_s;
        if (!emJson)
            escrever(stdout, texto + u"\n"_s);
        return {{u"erro"_s, texto}};
    }
    try {
        // Only Erro is caught and turned into an "erro" object. Any other exception leaves this
        // function.
        const Comparacao c = comparar(*anterior, atual, geradores::cronograma());
        if (!emJson)
            escrever(stdout, c.texto());
        return c.json();
    } catch (const Erro& e) {
        if (!emJson)
            escrever(stderr, u"Erro: "_s + cli::semRetornos(e.mensagem()) + u"\n"_s);
        return {{u"erro"_s, e.mensagem()}};
    }
}

} // namespace

int main(int argc, char** argv) {
    // The handler is installed before QGuiApplication is built, so the messages Qt writes while
    // starting up are filtered too.
    qInstallMessageHandler(mensagensDoQt);
    // Reports are rendered to PDF without any display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A QGuiApplication is needed because reports are painted to PDF. The platform variable is set
    // just before, because the platform plugin is chosen when this object is built. A
    // QT_QPA_PLATFORM already set by the user is kept.
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(u"duduv-gerar"_s);
    QGuiApplication::setApplicationVersion(QStringLiteral(DUDUV_VERSAO));
    carregarIdiomaDoQt();

    QCommandLineParser parser;
    // Help is a plain option instead of addHelpOption, so -h and --help print kAjuda and not Qt's
    // generated text. Options given a value name (RR, N, PASTA, ARQUIVO) take a value; the others
    // are flags.
    const QCommandLineOption ajuda(QStringList{u"h"_s, u"help"_s});
    const QCommandLineOption referencia(u"referencia"_s, {}, u"RR"_s);
    const QCommandLineOption entidade(u"entidade"_s, {}, u"N"_s);
    const QCommandLineOption saida(u"saida"_s, {}, u"PASTA"_s);
    const QCommandLineOption programa(u"programa"_s, {}, u"PASTA"_s);
    const QCommandLineOption json(u"json"_s);
    const QCommandLineOption listar(u"listar-entidades"_s);
    const QCommandLineOption verificar(u"verificar"_s, {}, u"PASTA"_s);
    const QCommandLineOption anteriores(u"anteriores"_s, {}, u"PASTA"_s);
    const QCommandLineOption pacote(u"pacote"_s);
    const QCommandLineOption historico(u"historico"_s);
    const QCommandLineOption comparar(u"comparar"_s);
    const QCommandLineOption instalacoes(u"instalacoes"_s, {}, u"ARQUIVO"_s);
    parser.addOptions({ajuda, referencia, entidade, saida, programa, json, listar, verificar, anteriores, pacote,
                       historico, comparar, instalacoes});
    // Parsing fails on an unknown option or on a missing value. The error and the help go to
    // stderr and the program exits with Falha.
    if (!parser.parse(app.arguments())) {
        escrever(stderr, parser.errorText() + u"\n\n"_s + QString::fromUtf8(kAjuda));
        return Falha;
    }
    if (parser.isSet(ajuda)) {
        escrever(stdout, QString::fromUtf8(kAjuda));
        return Sucesso;
    }

    const bool emJson = parser.isSet(json);
    // --verificar is handled before the installation, the lock and the database, because it only
    // reads a folder. Of the other options, only --referencia, --anteriores and --json affect it.
    if (parser.isSet(verificar))
        return verificarPasta(parser.value(verificar), parser.value(referencia).trimmed(), parser.values(anteriores),
                              emJson);
    // The common exit for a bad request. Line breaks are removed from the text on stderr by
    // semRetornos, and in JSON mode a minimal "falha" document goes to stdout. It returns Falha,
    // so callers can write return falha(...).
    auto falha = [&](const QString& texto) {
        escrever(stderr, u"Erro: "_s + cli::semRetornos(texto) + u"\n"_s);
        if (emJson)
            escrever(stdout, QString::fromUtf8(
                                 QJsonDocument(QJsonObject{{u"desfecho"_s, u"falha"_s}, {u"erro"_s, texto}})
                                     .toJson(QJsonDocument::Indented)));
        return Falha;
    };

    // One run at a time: the lock file is taken before the connect, which the embedded
    // engine refuses to a second process with a text of its own, and kept until the
    // connection is closed.
    const Instalacao instalacao(Instalacao::pastaProgramaPadrao(app.arguments()));
    // The history is read without the database: its runs, or the two last of a reference
    // and entity compared.
    if (parser.isSet(historico) || (parser.isSet(comparar) && !parser.isSet(saida))) {
        // This branch serves --historico, and --comparar without --saida. Neither opens the
        // database nor takes the generation lock.
        const Historico h = Historico::daInstalacao(instalacao);
        std::optional<qint64> qual;
        if (parser.isSet(entidade)) {
            bool ok = false;
            // --entidade is optional here, but when given it must be a whole number. Anything
            // else, for example "1,3", is rejected.
            qual = parser.value(entidade).trimmed().toLongLong(&ok);
            if (!ok)
                return falha(u"Código de entidade inválido: \""_s + parser.value(entidade) + u"\"."_s);
        }
        const QString bim = parser.value(referencia).trimmed();
        // Listing accepts an empty reference and no entity and then shows every stored run.
        if (parser.isSet(historico))
            return listarHistorico(h, bim, qual, emJson);
        // Comparing needs both a reference and an entity to find the two runs.
        if (bim.isEmpty() || !qual)
            return falha(
                u"--comparar sem --saida compara as duas últimas gerações de uma referência e entidade: "
                u"informe --referencia e --entidade."_s);
        // The latest complete run of that reference and entity is the "current" one.
        // compararNoHistorico then looks for the run before it.
        const std::optional<ExecucaoRegistrada> ultima = h.ultima(bim, *qual);
        if (!ultima)
            return falha(u"Não há geração completa da referência "_s + bim + u" e da entidade "_s +
                         QString::number(*qual) + u" no histórico "_s + QDir::toNativeSeparators(h.pasta()) +
                         u"."_s);
        const QJsonObject c = compararNoHistorico(h, *ultima, emJson);
        if (emJson)
            escrever(stdout, QString::fromUtf8(QJsonDocument(c).toJson(QJsonDocument::Indented)));
        // The "erro" key, written when no earlier run exists or when the comparison threw, turns
        // into Falha.
        return c.contains(u"erro"_s) ? Falha : Sucesso;
    }
    // Several entities or installations: one process per run, a summary at the end.
    if (!parser.isSet(listar) && cli::ehLote(parser.value(entidade), parser.value(instalacoes)))
        return cli::executarLote({parser.value(referencia), parser.value(entidade), parser.value(saida),
                                  parser.value(programa), parser.value(instalacoes), parser.isSet(pacote), emJson});
    // The lock object lives in main's scope. It is declared before dm, so it is destroyed after
    // the connection closes and covers the whole run. A non-numeric --entidade gives 0 for the
    // lock, and listing entities takes no lock.
    std::optional<GeracaoExclusiva> exclusiva;
    if (!parser.isSet(listar)) {
        bool numero = false;
        const qint64 pedida = parser.value(entidade).trimmed().toLongLong(&numero);
        exclusiva.emplace(instalacao.pastaPrograma(), numero ? pedida : 0, parser.value(referencia).trimmed());
        // A refused lock is not an error of the request. It prints a warning, and in JSON mode a
        // "recusado" document, then exits with Ocupada.
        if (!exclusiva->obtida()) {
            escrever(stderr, u"Atenção: "_s + cli::semRetornos(exclusiva->recusa()) + u"\n"_s);
            if (emJson)
                escrever(stdout,
                         QString::fromUtf8(
                             QJsonDocument(QJsonObject{{u"desfecho"_s, u"recusado"_s},
                                                       {u"codigoSaida"_s, int(Ocupada)},
                                                       {u"mensagens"_s,
                                                        QJsonArray{QJsonObject{{u"tipo"_s, u"aviso"_s},
                                                                               {u"titulo"_s, u"Atenção"_s},
                                                                               {u"texto"_s, exclusiva->recusa()}}}}})
                                 .toJson(QJsonDocument::Indented)));
            return Ocupada;
        }
    }

    // gerador stays null until g exists. The terminal speaker must be built before g, yet its
    // callbacks reach into g, so both callbacks test the pointer first.
    TDM dm(instalacao);
    TACP acp;
    TdmGerador* gerador = nullptr;
    QString pastaSaida;
    // The first callback picks the reports' folder: the run's PathXML once it exists as a folder,
    // otherwise pastaSaida, which stays empty until it is validated below. The second callback
    // turns a cancel request into ctx.cancelar. The third argument allows interactive output only
    // outside JSON mode and only when stderr is a terminal.
    cli::InterlocutorTerminal pessoa(
        [&] {
            // Reports go to the run's sub-folder once it is set, before that to --saida.
            if (gerador && !gerador->ctx.PathXML.isEmpty() && QFileInfo(gerador->ctx.PathXML).isDir())
                return gerador->ctx.PathXML;
            return pastaSaida;
        },
        [&] {
            if (gerador)
                gerador->ctx.cancelar = true;
        },
        !emJson && plataforma::ehTerminal(stderr));
    TdmGerador g(dm, acp, pessoa);
    gerador = &g;
    // The schedule must be set before Gerar; the same cronograma also drives verification and
    // comparison.
    g.definirCronograma(geradores::cronograma());

    try {
        // Messages from connecting are shown even when the connection succeeds.
        const ResultadoConexao conexao = dm.conectar();
        for (const Mensagem& m : conexao.mensagens)
            pessoa.mostrar(m);
        if (!conexao.conectado)
            return falha(u"não foi possível conectar ao banco "_s +
                         QDir::toNativeSeparators(dm.parametros().banco) +
                         (conexao.detalhe.isEmpty() ? QString() : u" ("_s + conexao.detalhe + u")"_s));

        // The same list the window shows. It serves both --listar-entidades and the check that the
        // requested entity exists.
        const QList<ItemEntidade> entidades = listaEntidades(dm);
        if (parser.isSet(listar)) {
            if (emJson) {
                QJsonArray lista;
                for (const ItemEntidade& e : entidades)
                    lista.append(QJsonObject{{u"codigo"_s, e.codigo}, {u"texto"_s, e.texto}});
                // The installation's own entity: the one run of a closing "08" for them all.
                const Consulta cadcli = dm.consultar(u"SELECT EMPRESA FROM CADCLI"_s);
                escrever(stdout, QString::fromUtf8(
                                     QJsonDocument(QJsonObject{{u"entidades"_s, lista},
                                                               {u"padrao"_s, cadcli.vazia()
                                                                                 ? QJsonValue()
                                                                                 : QJsonValue(cadcli.inteiro(
                                                                                       u"EMPRESA"))}})
                                         .toJson(QJsonDocument::Indented)));
                return Sucesso;
            }
            for (const ItemEntidade& e : entidades)
                escrever(stdout, e.texto + u"\n"_s);
            return Sucesso;
        }

        const QString bim = parser.value(referencia).trimmed();
        // Only these exact two-character codes are accepted after trimming, so "1" or "9" is
        // refused before anything is generated.
        static const QStringList validas = {u"00"_s, u"01"_s, u"02"_s, u"03"_s, u"04"_s,
                                            u"05"_s, u"06"_s, u"07"_s, u"08"_s};
        if (!validas.contains(bim))
            return falha(u"Referência inválida: \""_s + bim + u"\". Use 00 a 08."_s);
        bool ok = false;
        // Entity 0, meaning all entities in one remittance, is accepted although it is not in the
        // list. Negative or non-numeric codes are refused.
        const qint64 codigo = parser.value(entidade).trimmed().toLongLong(&ok);
        if (!ok || codigo < 0)
            return falha(u"Código de entidade inválido: \""_s + parser.value(entidade) + u"\"."_s);
        if (posicaoDaEntidade(entidades, codigo) < 0 && codigo != 0)
            return falha(u"Entidade "_s + QString::number(codigo) + u" não encontrada."_s);
        pastaSaida = parser.value(saida).trimmed();
        // The output folder must already exist, because it is not created here. The run's own
        // sub-folder is created inside it by the generation.
        if (pastaSaida.isEmpty())
            return falha(u"Local onde o Arquivo será gerado deve ser informado!"_s);
        if (!QFileInfo(pastaSaida).isDir())
            return falha(u"Local onde o Arquivo será gerado Inexistente!"_s + u" ("_s + pastaSaida + u")"_s);

        // Ctrl+C handling starts only after the request has been validated, right before the
        // generation.
        cli::InterlocutorTerminal::instalarCtrlC();
        g.sonda = cli::sondaDeTeste(pessoa);
        // --pacote asks for the package always; without it, the package is made only when there
        // are no impeditive problems.
        const TdmGerador::Desfecho desfecho =
            g.Gerar({bim, codigo, pastaSaida,
                     parser.isSet(pacote) ? PedidoPacote::Sempre : PedidoPacote::SemImpeditivos});
        pessoa.progresso(0, 0);

        // Stopped before any file: no folder, no registry.
        const bool parou =
            desfecho == TdmGerador::Desfecho::Interrompido || desfecho == TdmGerador::Desfecho::Recusado;
        // Precedence: interrupted, then refused, then cancelled, and only then the problems found.
        // ErroTipoGeral 'I' gives Indicativos, and any other type gives Impeditivos. A generated
        // run with indicative problems therefore exits with Indicativos.
        int codigoSaida = Sucesso;
        if (desfecho == TdmGerador::Desfecho::Interrompido)
            codigoSaida = Interrompida;
        else if (desfecho == TdmGerador::Desfecho::Recusado)
            codigoSaida = Ocupada;
        else if (desfecho == TdmGerador::Desfecho::Cancelado)
            codigoSaida = Cancelada;
        else if (g.ctx.ErroGeral)
            codigoSaida = g.ctx.ErroTipoGeral == u'I' ? Indicativos : Impeditivos;

        if (emJson) {
            // When the run stopped before any file, pasta is empty and arquivos is an empty array,
            // because no folder or registry exists. The log, messages and reports are always
            // included.
            QJsonObject resultado{
                {u"referencia"_s, bim},
                {u"entidade"_s, codigo},
                {u"saida"_s, pastaSaida},
                {u"pasta"_s, parou ? QString() : g.ctx.PathXML},
                {u"desfecho"_s, desfechoTexto(desfecho)},
                {u"codigoSaida"_s, codigoSaida},
                {u"arquivos"_s,
                 parou ? QJsonArray() : arquivosGerados(g)},
                {u"log"_s, linhas(g.CdsLog)},
                {u"mensagens"_s, pessoa.mensagens()},
                {u"relatorios"_s, QJsonArray::fromStringList(pessoa.relatorios())},
            };
            if (g.autoverificacao)
                resultado.insert(u"autoverificacao"_s, jsonDaVerificacao(*g.autoverificacao));
            resultado.insert(u"pacote"_s, g.guarda.pacote);
            resultado.insert(u"semPacote"_s, g.guarda.semPacote);
            resultado.insert(u"historico"_s, g.guarda.historico);
            resultado.insert(u"semHistorico"_s, g.guarda.semHistorico);
            // The comparison needs the run to have been kept in the history. It is loaded again by
            // the name of its history folder.
            if (parser.isSet(comparar) && !g.guarda.historico.isEmpty()) {
                const Historico h = Historico::daInstalacao(instalacao);
                if (const auto atual = h.carregar(QFileInfo(g.guarda.historico).fileName()))
                    resultado.insert(u"comparacao"_s, compararNoHistorico(h, *atual, true));
            }
            escrever(stdout, QString::fromUtf8(QJsonDocument(resultado).toJson(QJsonDocument::Indented)));
        } else if (!parou) {
            escrever(stdout, u"Remessa em "_s + QDir::toNativeSeparators(g.ctx.PathXML) + u"\n"_s);
            imprimirRegistro(g);
            if (g.autoverificacao)
                escrever(stdout, g.autoverificacao->veredito() + u"\n"_s);
            // Either the package path or the reason it was not written is printed, never both.
            if (!g.guarda.pacote.isEmpty())
                escrever(stdout, u"Pacote: "_s + QDir::toNativeSeparators(g.guarda.pacote) + u"\n"_s);
            else if (!g.guarda.semPacote.isEmpty())
                escrever(stdout, g.guarda.semPacote + u"\n"_s);
            if (!g.guarda.semHistorico.isEmpty())
                escrever(stdout, g.guarda.semHistorico + u"\n"_s);
            if (parser.isSet(comparar) && !g.guarda.historico.isEmpty()) {
                const Historico h = Historico::daInstalacao(instalacao);
                if (const auto atual = h.carregar(QFileInfo(g.guarda.historico).fileName())) {
                    escrever(stdout, u"\n"_s);
                    compararNoHistorico(h, *atual, false);
                }
            }
        }
        return codigoSaida;
    } catch (const std::exception& e) {
        // The program's own message for the failure, as the window would show it.
        const Mensagens traduzidas = AppException(e, Suporte::ler(dm.instalacao()));
        for (const Mensagem& m : traduzidas)
            pessoa.mostrar(m);
        if (emJson)
            escrever(stdout,
                     QString::fromUtf8(QJsonDocument(QJsonObject{{u"desfecho"_s, u"falha"_s},
                                                                 {u"codigoSaida"_s, int(Falha)},
                                                                 {u"mensagens"_s, pessoa.mensagens()}})
                                           .toJson(QJsonDocument::Indented)));
        if (traduzidas.isEmpty())
            escrever(stderr, u"Erro: "_s + cli::semRetornos(QString::fromUtf8(e.what())) + u"\n"_s);
        return Falha;
    }
}
