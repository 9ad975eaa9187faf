/*
 * Sends one mail over SMTP with libcurl, on a small thread pool, so that the blocking exchange
 * never holds the calling thread. call() settles the server, checks the addresses and host, and
 * packs a Job; runExchange() carries it out in a worker and returns an Outcome; raiseFor() then
 * turns that into the exception the caller sees. The stop flag is shared by the service and its
 * jobs, and the destructor sets it before waiting for the pool.
 */
#include "app/core/data/services/smtp/implements/send_email_service_impl.h"

#include "app/core/data/errors/email_exception.h"
#include "app/core/data/services/smtp/create_smtp_server.h"
#include "app/core/data/services/smtp/mime_message.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QUuid>
#include <QtConcurrent>

#include <curl/curl.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

// All that a worker needs, held by value, so the exchange reads nothing from the service or the
// coroutine. The stop flag is the exception: it is shared, so that setting it reaches jobs already
// queued or running.
struct Job {
    QByteArray url;
    QByteArray username;
    QByteArray password;
    QByteArray from;
    QList<QByteArray> recipients;
    QByteArray payload;
    QByteArray caBundle;
    long connectTimeoutMs = 0;
    long totalTimeoutMs = 0;
    bool implicitTls = false;
    std::shared_ptr<std::atomic_bool> stopping;
};

struct Reader {
    const QByteArray *data;
    qsizetype offset = 0;
};

// Hands libcurl the next piece of the payload. With 10000 bytes and room for 4096, the calls
// return 4096, 4096, 1808 and then 0, which tells libcurl that the mail is complete.
size_t readPayload(char *buffer, size_t size, size_t count, void *user)
{
    auto *reader = static_cast<Reader *>(user);
    const size_t room = size * count;
    const size_t left = size_t(reader->data->size() - reader->offset);
    const size_t n = std::min(room, left);
    std::memcpy(buffer, reader->data->constData() + reader->offset, n);
    reader->offset += qsizetype(n);
    return n;
}

// Follows the SMTP dialogue as it goes: which command was sent last and how
// the server answered it. Only command verbs and reply codes are looked at:
// the lines may carry the login.
struct Dialogue {
    QByteArray lastCommand;
    bool recipientRefused = false;
};

// A 5xx reply counts as a refused recipient only when the last command was RCPT: "550 ..." after
// "RCPT TO:<...>" sets the flag, while a 450 there, or a 550 after MAIL, does not. Once set, the
// flag stays, whatever later replies say.
int followDialogue(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    auto *dialogue = static_cast<Dialogue *>(user);
    // Wraps libcurl's buffer without copying it; the buffer is valid only during this callback and
    // is not zero-terminated.
    const QByteArray line = QByteArray::fromRawData(data, qsizetype(size));
    if (type == CURLINFO_HEADER_OUT) {
        const qsizetype blank = line.indexOf(' ');
        dialogue->lastCommand = (blank < 0 ? line : line.left(blank)).trimmed().toUpper();
    } else if (type == CURLINFO_HEADER_IN && line.size() >= 3) {
        bool ok = false;
        const int code = line.left(3).toInt(&ok);
        if (ok && code >= 500 && code < 600 && dialogue->lastCommand == "RCPT")
            dialogue->recipientRefused = true;
    }
    return 0;
}

// libcurl asks at least once a second, connecting or waiting for a reply.
int stopWhenAsked(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A nonzero result makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK.
    return static_cast<const std::atomic_bool *>(user)->load() ? 1 : 0;
}

struct CurlDeleter {
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

// Runs in a worker: blocking, returns what happened, never throws.
SendEmailServiceImpl::Outcome runExchange(const Job &job)
{
    SendEmailServiceImpl::Outcome outcome;
    if (job.stopping->load()) {
        // Queued behind others when the service went.
        outcome.curlCode = CURLE_ABORTED_BY_CALLBACK;
        return outcome;
    }
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        outcome.curlCode = CURLE_FAILED_INIT;
        return outcome;
    }
    // Appending returns the head of the list, so ownership is released and taken back each time.
    // libcurl does not copy this list, which therefore has to live through the transfer.
    std::unique_ptr<curl_slist, ListDeleter> recipients;
    for (const QByteArray &recipient : job.recipients)
        recipients.reset(curl_slist_append(recipients.release(), recipient.constData()));

    char errorBuffer[CURL_ERROR_SIZE] = {};
    Reader reader{&job.payload};
    CURL *h = curl.get();
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    Dialogue dialogue;
    // Verbose only feeds the dialogue to followDialogue; nothing is printed.
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, followDialogue);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, &dialogue);
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
    // Keeps libcurl from using signals for its timeouts, which would not work with several
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(h, CURLOPT_URL, job.url.constData());
    // No password ever crosses an unencrypted session.
    curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names the host connected to.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without a bundle of its own, the transfer keeps libcurl's default certificate store.
    if (!job.caBundle.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, job.caBundle.constData());
    if (!job.username.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, job.username.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, job.password.constData());
    }
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, job.from.constData());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(h, CURLOPT_READFUNCTION, readPayload);
    curl_easy_setopt(h, CURLOPT_READDATA, &reader);
    // Makes libcurl send a mail with a body, taken from the read callback, rather than a bare SMTP
    // command.
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, job.connectTimeoutMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, job.totalTimeoutMs);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, stopWhenAsked);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, job.stopping.get());
    // The progress callback is off by default; without this line stopWhenAsked would not be called
    // and a running exchange could not be stopped.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);

    outcome.curlCode = curl_easy_perform(h);
    // The last reply code received, or 0 when the server never answered.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &outcome.smtpCode);
    outcome.error = QString::fromUtf8(errorBuffer);
    outcome.recipientRefused = dialogue.recipientRefused;
    return outcome;
}

// Keeps out characters that would change the meaning of the URL built from the host, such as "/",
// "@" or a blank. The colon is let through for IPv6 addresses.
bool isHostText(const QString &host)
{
    if (host.isEmpty())
        return false;
    for (const QChar c : host) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char(':') ||
              c == QLatin1Char('_')))
            return false;
    }
    return true;
}

// libcurl's global set-up is done once per process, however many services are created, and before
// a worker asks for a handle.
void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

SendEmailServiceImpl::SendEmailServiceImpl(CreateSmtpServer &createSmtpServer)
    : SendEmailServiceImpl(createSmtpServer, Options())
{
}

SendEmailServiceImpl::SendEmailServiceImpl(CreateSmtpServer &createSmtpServer, Options options)
    : m_createSmtpServer(createSmtpServer)
    , m_options(std::move(options))
{
    initCurlOnce();
    m_workers.setObjectName(QStringLiteral("mail"));
    m_workers.setMaxThreadCount(MaxConcurrentMails);
}

SendEmailServiceImpl::~SendEmailServiceImpl()
{
    // The flag has to be set before the wait: running exchanges then abort at their next progress
    // call and queued ones return at once. Otherwise the wait could last until their timeouts.
    m_stopping->store(true);
    m_workers.waitForDone();
}

// The order of the tests decides which error wins: connection, then login, then TLS, then
// recipients, and the general server error for what is left, a stopped exchange included.
void SendEmailServiceImpl::raiseFor(const Outcome &outcome)
{
    const auto code = CURLcode(outcome.curlCode);
    if (code == CURLE_OK)
        return;
    const bool serverRefused = outcome.smtpCode >= 400;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
        throw EmailServerConnectionError();
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        // A broken send or receive counts as a lost connection unless the server had refused
        // something: with code 250 or 0 it is thrown here, with 550 it goes on to the tests below.
        if (!serverRefused)
            throw EmailServerConnectionError();
        break;
    default:
        break;
    }
    if (code == CURLE_LOGIN_DENIED || outcome.smtpCode == 535 || outcome.smtpCode == 534)
        throw EmailAuthenticationError();
    switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        throw SecurityProtocolError();
    default:
        break;
    }
    if (outcome.recipientRefused)
        throw InvalidRecipientsError();
    // Send and receive errors get this far only with a reply code of 400 or more.
    if (code == CURLE_WEIRD_SERVER_REPLY || code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR ||
        code == CURLE_UPLOAD_FAILED)
        throw InternalEmailServerError(InternalEmailServerError::Cause::dialogue);
    // CURLE_USE_SSL_FAILED (no STARTTLS offered) lands here too.
    throw InternalEmailServerError();
}

QCoro::Task<void> SendEmailServiceImpl::call(EmailMessage message, std::optional<SmtpServerSettings> server)
{
    // Settings given by the caller win; the stored record is read only without them, and its
    // failure passes straight to the caller.
    SmtpServerSettings settings;
    if (server)
        settings = *server;
    else
        settings = co_await m_createSmtpServer.call();

    // Checked before connecting: these texts go into SMTP commands.
    if (!MimeMessage::isValidAddress(message.senderAddress))
        throw InvalidSenderError();
    if (message.recipients.isEmpty())
        throw InvalidRecipientsError();
    // One bad address refuses the whole mail, before anything is sent.
    for (const QString &recipient : std::as_const(message.recipients)) {
        if (!MimeMessage::isValidAddress(recipient))
            throw InvalidRecipientsError();
    }
    if (!isHostText(settings.host) || settings.port < 1 || settings.port > 65535)
        throw EmailServerConnectionError();

    Job job;
    const QString host = settings.host.contains(QLatin1Char(':')) ? QLatin1Char('[') + settings.host + QLatin1Char(']')
                                                                  : settings.host;
    job.url = (settings.ssl ? QStringLiteral("smtps://") : QStringLiteral("smtp://")) .toUtf8() + host.toUtf8() + ':' +
              QByteArray::number(settings.port);
    job.implicitTls = settings.ssl;
    job.username = settings.username.toUtf8();
    job.password = settings.password.toUtf8();
    job.from = "<" + message.senderAddress.toUtf8() + ">";
    for (const QString &recipient : std::as_const(message.recipients))
        job.recipients.append("<" + recipient.toUtf8() + ">");
    const QString domain = message.senderAddress.section(QLatin1Char('@'), 1);
    job.payload = MimeMessage::build(message, QDateTime::currentDateTime(),
                                     QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('@') + domain);
    job.caBundle = m_options.caBundlePath.toUtf8();
    job.connectTimeoutMs = long(m_options.connectTimeout.count());
    job.totalTimeoutMs = long(m_options.totalTimeout.count());
    job.stopping = m_stopping;

    // The worker gets its own copy of the job and reports failure as a value; the exception is
    // raised here, in the awaiting coroutine.
    QFuture<Outcome> future = QtConcurrent::run(&m_workers, [job] { return runExchange(job); });
    const Outcome outcome = co_await future;
    raiseFor(outcome);
}
