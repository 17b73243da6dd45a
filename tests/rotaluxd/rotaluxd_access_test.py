#!/usr/bin/env python3
"""Who may reach rotaluxd, as a user and an attacker see it from loopback:
tokens made, listed and revoked by its commands while it runs, the scope each
route needs, pairing codes tried and reused, a token revoking itself, wrong
tokens until 429 with and without a forged X-Forwarded-For, foreign origins,
bodies of the wrong type, oversized heads and bodies, connections from one
address, the line logged per request, and TLS with its fingerprint, on
loopback and, in a network namespace of the test's own, beyond it.

Usage: rotaluxd_access_test.py ROTALUXD
"""

import hashlib
import json
import os
import re
import socket
import ssl
import stat
import subprocess
import sys
import tempfile
import unittest

from service_under_test import REQUEST_LIMIT, REQUEST_LOG, END_LIMIT, temporary_service

ROTALUXD = None
JSON = {"Content-Type": "application/json"}
TABLE = json.dumps({"format": "rotalux-table/1", "lines": [{"text": "HELLO"}]})
# An address of the documentation's range, given to loopback in a network
# namespace the test makes: beyond loopback to the service, reachable by no one else.
BEYOND = "192.0.2.10"
FAILURES_LIMITED = 10


def certificate_files(folder):
    """A self-signed certificate and key made by openssl, for --tls-cert."""
    cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                    "ec_paramgen_curve:P-256", "-nodes", "-days", "2", "-subj", "/CN=test",
                    "-keyout", key, "-out", cert], check=True, capture_output=True,
                   timeout=END_LIMIT)
    return cert, key


def served_fingerprint(host, port):
    """SHA-256 of the certificate the server sends, colon-separated hex."""
    context = ssl.create_default_context()
    context.check_hostname = False
    context.verify_mode = ssl.CERT_NONE
    with socket.create_connection((host, port), timeout=REQUEST_LIMIT) as raw:
        with context.wrap_socket(raw) as tls:
            der = tls.getpeercert(binary_form=True)
    digest = hashlib.sha256(der).hexdigest().upper()
    return ":".join(digest[i:i + 2] for i in range(0, len(digest), 2))


class AccessTest(unittest.TestCase):
    def setUp(self):
        self.service = temporary_service(self, ROTALUXD)

    def status(self, method, target, token=None, body=None, headers=None):
        return self.service.call(method, target, body, headers, token)[0]

    def test_tokens_are_printed_once_kept_hashed_and_revoked_at_once_while_it_runs(self):
        service = self.service
        made = service.command("token", "create", "--name", "hub", "--scope", "content")
        token = made.stdout.rstrip("\n")
        self.assertEqual(made.returncode, 0, made.stderr)
        self.assertEqual(made.stdout, token + "\n")
        self.assertNotIn(token, made.stderr)
        service.start("--simulated-fan", "shop")
        self.assertEqual(self.status("GET", "/api/v1/fans", token), 200)
        # One made while it runs serves at once.
        later = service.token("read", "later")
        self.assertEqual(self.status("GET", "/api/v1/fans", later), 200)

        listed = service.command("token", "list")
        self.assertEqual(listed.returncode, 0, listed.stderr)
        self.assertEqual([line.split("\t")[:2] for line in listed.stdout.splitlines()],
                         [["hub", "content"], ["later", "read"]])
        for name in os.listdir(service.state):
            path = os.path.join(service.state, name)
            if os.path.isfile(path):
                with open(path, "rb") as kept:
                    self.assertNotIn(token.encode(), kept.read(), name)
        tokens = os.stat(os.path.join(service.state, "tokens.json"))
        self.assertEqual(stat.S_IMODE(tokens.st_mode), 0o600)

        revoked = service.command("token", "revoke", "hub")
        self.assertEqual(revoked.returncode, 0, revoked.stderr)
        self.assertEqual(self.status("GET", "/api/v1/fans", token), 401)
        self.assertEqual(self.status("GET", "/api/v1/fans", later), 200)
        again = service.command("token", "revoke", "hub")
        self.assertEqual((again.returncode, again.stdout), (1, ""))
        self.assertIn("hub", again.stderr)
        for args in (["token", "create", "--name", "x", "--scope", "root"],
                     ["token", "create", "--scope", "read"], ["token", "drop"], ["pair"]):
            wrong = service.command(*args)
            self.assertEqual((wrong.returncode, wrong.stdout), (2, ""), args)

        status = service.command("status")
        self.assertEqual(status.returncode, 0, status.stderr)
        self.assertIn(f"service: running (process {service.process.pid})\n", status.stdout)
        self.assertIn("tokens: 1\n", status.stdout)
        service.stop()
        self.assertIn("service: not running\n", service.command("status").stdout)

    def test_each_route_asks_for_its_scope_and_a_token_may_revoke_itself(self):
        service = self.service
        tokens = {scope: service.token(scope) for scope in ("read", "content", "admin")}
        service.start("--simulated-fan", "shop")
        # (method, target, body, the least scope that may)
        routes = [
            ("GET", "/api/v1/fans", None, "read"),
            ("GET", "/api/v1/tables", None, "read"),
            ("POST", "/api/v1/preview", TABLE, "read"),
            ("PUT", "/api/v1/tables/menu", TABLE, "content"),
            ("POST", "/api/v1/send", json.dumps({"fans": ["shop"], "table": "menu"}), "content"),
            ("DELETE", "/api/v1/tables/menu", None, "content"),
            ("GET", "/api/v1/tokens", None, "admin"),
            ("POST", "/api/v1/pairing", json.dumps({"scope": "read"}), "admin"),
        ]
        order = ["read", "content", "admin"]
        for method, target, body, least in routes:
            for scope, token in tokens.items():
                with self.subTest(route=f"{method} {target}", scope=scope):
                    status = self.status(method, target, token, body, JSON if body else None)
                    if order.index(scope) < order.index(least):
                        self.assertEqual(status, 403)
                    else:
                        self.assertLess(status, 500)
                        self.assertNotIn(status, (401, 403))
        self.assertEqual(self.status("GET", "/healthz"), 200)
        self.assertEqual(self.status("GET", "/api/v1/fans"), 401)
        for scope, token in tokens.items():
            with self.subTest(self_revoked=scope):
                self.assertEqual(self.status("DELETE", "/api/v1/tokens/self", token), 204)
                self.assertEqual(self.status("GET", "/api/v1/fans", token), 401)

    def test_a_pairing_code_gives_one_token_and_wrong_tries_void_it(self):
        service = self.service
        service.start()

        def pair(code):
            status, _, body = service.call("POST", "/api/v1/pair",
                                           json.dumps({"code": code, "name": "phone"}), JSON)
            return status, json.loads(body)

        made = service.command("pair", "--scope", "content")
        code = made.stdout.rstrip("\n")
        self.assertEqual(made.returncode, 0, made.stderr)
        self.assertNotIn(code, made.stderr)
        status, paired = pair(code.lower().replace("-", ""))
        self.assertEqual((status, paired["scope"], paired["name"]), (201, "content", "phone"))
        self.assertEqual(self.status("PUT", "/api/v1/tables/x", paired["token"], TABLE, JSON), 201)
        self.assertEqual(pair(code)[0], 410)

        code = service.command("pair", "--scope", "read").stdout.rstrip("\n")
        for _ in range(5):
            self.assertEqual(pair("ZZZZ-ZZZZ" if code != "ZZZZ-ZZZZ" else "YYYY-YYYY")[0], 403)
        self.assertEqual(pair(code)[0], 410)
        lines = "".join(service.stop())
        self.assertNotIn(code, lines)
        self.assertNotIn(paired["token"], lines)

    def test_failing_credentials_are_limited_per_client_and_a_forged_header_changes_nothing(self):
        service = self.service
        good = service.token("read")
        service.start("--trusted-proxy", "127.0.0.2")
        forged = {"X-Forwarded-For": "198.51.100.1"}
        for _ in range(FAILURES_LIMITED):
            self.assertEqual(self.status("GET", "/api/v1/fans", "rtx_wrong", headers=forged), 401)
        status, headers, _ = service.call("GET", "/api/v1/fans", headers=forged, token="rtx_wrong")
        self.assertEqual(status, 429)
        self.assertGreater(int(headers["Retry-After"]), 0)
        # Another forged client changes nothing: the connection is from 127.0.0.1.
        self.assertEqual(self.status("GET", "/api/v1/fans", "rtx_wrong",
                                     headers={"X-Forwarded-For": "198.51.100.2"}), 429)
        self.assertEqual(self.status("GET", "/api/v1/fans", good), 200)
        pairing = service.call("POST", "/api/v1/pair", json.dumps({"code": "ABCD-EFGH"}), JSON)
        self.assertEqual(pairing[0], 429)

    def test_behind_a_trusted_proxy_the_client_is_the_one_it_names(self):
        service = self.service
        service.start("--trusted-proxy", "127.0.0.1")
        first = {"X-Forwarded-For": "198.51.100.1"}
        for _ in range(FAILURES_LIMITED):
            self.assertEqual(self.status("GET", "/api/v1/fans", "rtx_wrong", headers=first), 401)
        self.assertEqual(self.status("GET", "/api/v1/fans", "rtx_wrong", headers=first), 429)
        self.assertEqual(self.status("GET", "/api/v1/fans", "rtx_wrong",
                                     headers={"X-Forwarded-For": "198.51.100.2"}), 401)

    def test_browsers_from_other_sites_and_bodies_of_another_type_are_refused(self):
        service = self.service
        token = service.token("content")
        port = service.start()
        own = f"http://127.0.0.1:{port}"
        cases = [
            ("PUT", {"Origin": "http://evil.example", **JSON}, 403),
            ("PUT", {"Origin": "null", **JSON}, 403),
            ("PUT", {"Origin": f"http://127.0.0.1:{port + 1}", **JSON}, 403),
            ("PUT", {"Origin": f"https://127.0.0.1:{port}", **JSON}, 403),
            ("PUT", {"Origin": own, **JSON}, 201),
            ("PUT", {"Content-Type": "text/plain"}, 415),
            ("PUT", {}, 415),
        ]
        for method, headers, expected in cases:
            with self.subTest(headers=headers):
                status, answer, _ = service.call(method, "/api/v1/tables/menu", TABLE, headers,
                                                 token)
                self.assertEqual(status, expected)
                self.assertFalse([name for name in answer if name.lower().startswith("access-control")])
                if status == 201:
                    self.assertEqual(self.status("DELETE", "/api/v1/tables/menu", token), 204)
        self.assertEqual(self.status("GET", "/api/v1/tables", token,
                                     headers={"Origin": "http://evil.example"}), 200)
        self.assertEqual(self.status("POST", "/api/v1/send", token, json.dumps({"fans": []})),
                         415)

    def test_heads_bodies_and_connections_are_bounded_and_each_request_is_logged(self):
        service = self.service
        token = service.token("content", "shop-hub")
        service.start("--max-connections-per-address", "2")
        self.assertEqual(self.status("GET", "/api/v1/fans", token,
                                     headers={"X-Filler": "x" * 9000}), 431)
        self.assertEqual(self.status("PUT", "/api/v1/tables/big", token, "x" * (1024 * 1024 + 1),
                                     JSON), 413)
        self.assertEqual(self.status("GET", "/api/v1/fans?secret=query", token), 200)
        held = []
        for _ in range(2):
            connection = socket.create_connection(("127.0.0.1", service.port), REQUEST_LIMIT)
            self.addCleanup(connection.close)
            held.append(connection)
        self.assertEqual(self.status("GET", "/api/v1/fans", token), 503)
        for connection in held:
            connection.close()
        lines = service.stop()
        for line in lines:
            self.assertRegex(line, REQUEST_LOG)
            self.assertNotIn(token, line)
            self.assertNotIn("secret", line)
        self.assertTrue([line for line in lines if re.match(
            r"rotaluxd: GET /api/v1/fans 200 \d+ ms token=shop-hub client=127\.0\.0\.1\n", line)],
            lines)

    def test_tls_on_loopback_serves_the_given_certificate_and_names_its_fingerprint(self):
        service = self.service
        folder = tempfile.mkdtemp(dir=os.path.dirname(service.state))
        cert, key = certificate_files(folder)
        printed = subprocess.run(["openssl", "x509", "-in", cert, "-noout", "-fingerprint",
                                  "-sha256"], capture_output=True, text=True, check=True,
                                 timeout=END_LIMIT).stdout.strip().split("=", 1)[1]
        token = service.token("read")
        port = service.start("--tls-cert", cert, "--tls-key", key, cafile=cert)
        self.assertEqual(service.fingerprint, printed)
        self.assertEqual(served_fingerprint("127.0.0.1", port), printed)
        self.assertEqual(self.status("GET", "/api/v1/fans", token), 200)
        self.assertIn(f"fingerprint {printed}", self.status_with(cert, key))
        # Plain HTTP to the TLS port gets no answer.
        with socket.create_connection(("127.0.0.1", port), REQUEST_LIMIT) as plain:
            plain.sendall(b"GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n")
            self.assertFalse(plain.recv(100).startswith(b"HTTP/"))

    def status_with(self, cert, key):
        with open(self.service.config, "w", encoding="utf-8") as config:
            config.write(f"tls-cert {cert}\ntls-key {key}\n")
        return self.service.command("status").stdout

    def test_beyond_loopback_it_speaks_tls_with_a_certificate_of_its_own(self):
        # Root makes the namespace itself (also in a chroot, where user
        # namespaces are refused); anyone else inside a user namespace of its own.
        unshare = ["unshare", "--net"] if os.geteuid() == 0 else [
            "unshare", "--user", "--map-root-user", "--net"]
        probe = subprocess.run([*unshare, "true"], capture_output=True, timeout=END_LIMIT)
        if probe.returncode != 0:
            self.skipTest("no network namespace here: " + probe.stderr.decode().strip())
        script = f'ip link set lo up && ip addr add {BEYOND}/32 dev lo && exec "$0" "$@"'
        ran = subprocess.run([*unshare, "sh", "-c", script, sys.executable, __file__, ROTALUXD,
                              "BeyondLoopback"], capture_output=True, text=True, timeout=60)
        self.assertEqual(ran.returncode, 0, ran.stdout + ran.stderr)
        self.assertIn("Ran 1 test", ran.stderr)


class BeyondLoopback(unittest.TestCase):
    """Run inside the namespace, where BEYOND is this host's own address."""

    def test_a_certificate_made_at_first_start_is_kept_and_plain_http_only_when_asked(self):
        service = temporary_service(self, ROTALUXD)
        token = service.token("read")
        port = service.start(listen=f"{BEYOND}:0")
        made = service.fingerprint
        self.assertEqual(served_fingerprint(BEYOND, port), made)
        self.assertEqual(self.status(service, token), 200)
        self.assertIn(f"fingerprint {made}", service.command("status").stdout)
        service.stop()
        service.start(listen=f"{BEYOND}:0")
        self.assertEqual(service.fingerprint, made)
        service.stop()

        service.tls = None
        process = subprocess.Popen(
            [ROTALUXD, "--listen", f"{BEYOND}:0", "--insecure-plain-http", "--state-dir",
             service.state, "--config", service.config], stderr=subprocess.PIPE, text=True)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        started = process.stderr.readline()
        warning = process.stderr.readline()
        self.assertRegex(started, rf"listening on http://{re.escape(BEYOND)}:\d+;")
        self.assertIn("warning: plain HTTP beyond loopback", warning)
        process.terminate()
        self.assertEqual(process.wait(END_LIMIT), 0)
        process.stderr.close()

    @staticmethod
    def status(service, token):
        return service.call("GET", "/api/v1/fans", token=token)[0]


if __name__ == "__main__":
    ROTALUXD = sys.argv.pop(1)
    # BeyondLoopback runs only where it is named: inside the namespace.
    unittest.main(defaultTest="AccessTest")
