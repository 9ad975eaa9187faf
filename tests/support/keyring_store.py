#!/usr/bin/python3
"""Stores one text in the session's Secret Service the way the program's
secure store keeps it (an item of the default collection with the key store's
attributes), for scripts that run the real program with a keyring.

    keyring_store.py SERVICE KEY TEXT
"""
import sys

import dbus


def main():
    service, key, text = sys.argv[1:4]
    bus = dbus.SessionBus()
    secrets = dbus.Interface(bus.get_object("org.freedesktop.secrets", "/org/freedesktop/secrets"),
                             "org.freedesktop.Secret.Service")
    _, session = secrets.OpenSession("plain", dbus.String("", variant_level=1))
    collection = secrets.ReadAlias("default")
    if collection == "/":
        sys.exit("no default keyring collection")
    attributes = dbus.Dictionary({"user": key, "server": service, "type": "plaintext",
                                  "xdg:schema": "org.qt.keychain"}, signature="ss")
    properties = {"org.freedesktop.Secret.Item.Label": f"{service}/{key}",
                  "org.freedesktop.Secret.Item.Attributes": attributes}
    secret = dbus.Struct((session, dbus.ByteArray(b""), dbus.ByteArray(text.encode()), "text/plain"),
                         signature="oayays")
    items = dbus.Interface(bus.get_object("org.freedesktop.secrets", collection), "org.freedesktop.Secret.Collection")
    items.CreateItem(properties, secret, True)


if __name__ == "__main__":
    main()
