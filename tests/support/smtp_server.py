#!/usr/bin/env python3
"""Loopback SMTP server for the mail tests.

Prints "READY <port>" once listening on 127.0.0.1, then writes every accepted
mail as one JSON file into --out. Modes: plain (no TLS at all), starttls
(plain with STARTTLS offered) and tls (TLS from the first byte). --refuse
answers 550 to recipients containing its text, --refuse-auth turns every
login down (535), --refuse-data answers 554 to the message itself.
"""
import argparse
import asyncio
import email
import email.policy
import json
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult


class Handler:
    def __init__(self, out, refuse, refuse_data):
        self.out = out
        self.refuse = refuse
        self.refuse_data = refuse_data
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.refuse and self.refuse in address:
            return "550 5.1.1 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.refuse_data:
            return "554 5.6.0 Message refused"
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        # The body is what a mail client shows: the HTML (else the plain text),
        # found inside nested multiparts (alternative, related). "text" and
        # "html" are the first part of each type; every other leaf part is
        # listed with what a mail client looks at to show it inline.
        body_part = message.get_body(preferencelist=("html", "plain")) if message.is_multipart() else message
        texts = {}
        parts = []
        for part in message.walk():
            if part.is_multipart():
                continue
            content_type = part.get_content_type()
            if content_type in ("text/plain", "text/html") and part.get_content_disposition() != "attachment":
                texts.setdefault(content_type, part.get_content())
                continue
            payload = part.get_payload(decode=True) or b""
            parts.append({
                "content_type": content_type,
                "content_id": str(part["Content-ID"] or ""),
                "disposition": part.get_content_disposition() or "",
                "size": len(payload),
                "png": payload.startswith(b"\x89PNG\r\n\x1a\n"),
            })
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "from": str(message["From"]),
            "to": str(message["To"]),
            "subject": str(message["Subject"]),
            "content_type": message.get_content_type(),
            "charset": body_part.get_content_charset() if body_part is not None else None,
            "mime_version": str(message["MIME-Version"]),
            "body": body_part.get_content() if body_part is not None else "",
            "text": texts.get("text/plain", ""),
            "html": texts.get("text/html", ""),
            "parts": parts,
            "date": str(message["Date"]),
            "message_id": str(message["Message-ID"]),
            "tls": server.transport.get_extra_info("ssl_object") is not None,
            "authenticated": bool(session.authenticated),
        }
        self.count += 1
        path = os.path.join(self.out, "mail-%03d.json" % self.count)
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            json.dump(record, f)
        os.replace(path + ".tmp", path)
        return "250 Message accepted"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", choices=["plain", "starttls", "tls"], required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--refuse", default="")
    parser.add_argument("--refuse-auth", action="store_true")
    parser.add_argument("--refuse-data", action="store_true")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    context = None
    if args.mode != "plain":
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)

    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (not args.refuse_auth and auth_data.login.decode() == args.user
              and auth_data.password.decode() == args.password)
        return AuthResult(success=ok, handled=False)

    handler = Handler(args.out, args.refuse, args.refuse_data)

    def factory():
        return SMTP(
            handler,
            hostname="loopback.test",
            tls_context=context if args.mode == "starttls" else None,
            authenticator=authenticate,
            # Implicit TLS is not seen as TLS by this check, so only STARTTLS uses it.
            auth_require_tls=args.mode == "starttls",
        )

    loop = asyncio.new_event_loop()
    server = loop.run_until_complete(
        loop.create_server(factory, "127.0.0.1", 0, ssl=context if args.mode == "tls" else None)
    )
    print("READY %d" % server.sockets[0].getsockname()[1], flush=True)
    loop.run_forever()


if __name__ == "__main__":
    sys.exit(main())
