using System;
using System.Security.Cryptography;
using System.Text;
using NUnit.Framework;

namespace Morvask.Tests
{
    [TestFixture]
    public class DataCipherTests
    {
        const string ReferenceKey = "455bc729b1c2ad43934a42e22db85554d9734c822236cb9c064304f9c9e7490a";
        const string ReferenceVector = "2a5a841fa5fec1cf68e46ce1722bad0a";

        // Python's hashlib walks the derivation independently of the runtime's SHA-1.
        const string DerivationScript =
            "import hashlib,sys\n" + "p=sys.stdin.buffer.read().decode('utf-8')\n" +
            "b=hashlib.sha1(p.encode('utf-8')+str(len(p.encode('utf-16-le'))//2).encode()).digest()\n" +
            "for i in range(98): b=hashlib.sha1(b).digest()\n" +
            "s=hashlib.sha1(b).digest()+hashlib.sha1(b'1'+b).digest()+hashlib.sha1(b'2'+b).digest()\n" +
            "print(s[:48].hex())\n";

        [Test]
        public void PasswordGivesTheReferenceKeyAndVector()
        {
            byte[] stream = DataCipher.DeriveStream("password", 48);
            Assert.AreEqual(ReferenceKey + ReferenceVector, Oracle.Hex(stream));
        }

        [TestCase("password")]
        [TestCase("123456789")]
        [TestCase("1234567890")]
        [TestCase("")]
        [TestCase("-1234567890abcdef-ünï€😀")]
        public void DerivationMatchesHashlib(string password)
        {
            string script = System.IO.Path.GetTempFileName();
            try
            {
                System.IO.File.WriteAllText(script, DerivationScript);
                string expected = Oracle.RunText("/usr/bin/python3", script, password).Trim();
                Assert.AreEqual(expected, Oracle.Hex(DataCipher.DeriveStream(password, 48)));
            }
            finally
            {
                System.IO.File.Delete(script);
            }
        }

        [TestCase("", "09bc7098f79dce48bcf5c03b35302caa")]
        [TestCase("abc", "1805111985a455bb1fa842792d3fe429")]
        public void EncryptGivesTheReferenceCiphertext(string plain, string cipher)
        {
            Assert.AreEqual(cipher, Oracle.Hex(DataCipher.Encrypt(Encoding.ASCII.GetBytes(plain), "password")));
        }

        [Test]
        public void OpensslDecipherWhatEncryptWrites()
        {
            byte[] plain = new byte[5000];
            new Random(7).NextBytes(plain);
            byte[] cipher = DataCipher.Encrypt(plain, "password");
            byte[] back =
                Oracle.Run("openssl", "enc -d -aes-256-cbc -K " + ReferenceKey + " -iv " + ReferenceVector, cipher);
            CollectionAssert.AreEqual(plain, back);
        }

        [TestCase(0, 16)]
        [TestCase(1, 16)]
        [TestCase(15, 16)]
        [TestCase(16, 32)]
        [TestCase(17, 32)]
        [TestCase(4096, 4112)]
        public void CiphertextRoundsUpAndAlwaysPads(int size, int expected)
        {
            byte[] plain = new byte[size];
            new Random(size).NextBytes(plain);
            byte[] cipher = DataCipher.Encrypt(plain, "key");
            Assert.AreEqual(expected, cipher.Length);

            int length;
            byte[] back = DataCipher.Decrypt(cipher, "key", out length);
            Assert.AreEqual(cipher.Length, back.Length);
            Assert.AreEqual(size, length);
            for (int i = 0; i < back.Length; i++)
                Assert.AreEqual(i < size ? plain[i] : (byte)0, back[i], "byte " + i);
        }

        [Test]
        public void LargeBuffersComeBackWhole()
        {
            // Large enough that the cipher stream hands its output over in several reads.
            byte[] plain = new byte[3 * 1024 * 1024 + 5];
            new Random(3).NextBytes(plain);
            int length;
            byte[] back =
                DataCipher.Decrypt(DataCipher.Encrypt(plain, "a long password"), "a long password", out length);
            Assert.AreEqual(plain.Length, length);
            for (int i = 0; i < plain.Length; i++)
                if (plain[i] != back[i])
                    Assert.Fail("byte " + i + " differs");
        }

        [Test]
        public void EmptyInputDeciphersToNothing()
        {
            int length = -1;
            byte[] back = DataCipher.Decrypt(new byte[0], "password", out length);
            Assert.AreEqual(0, back.Length);
            Assert.AreEqual(0, length);
        }

        [Test]
        public void AnotherPasswordOrADamagedLengthFails()
        {
            byte[] cipher = DataCipher.Encrypt(Encoding.UTF8.GetBytes("the save record"), "password");
            int length;
            Assert.Throws<CryptographicException>(() => DataCipher.Decrypt(cipher, "passwore", out length));
            byte[] cut = new byte[cipher.Length - 1];
            Array.Copy(cipher, cut, cut.Length);
            Assert.Throws<CryptographicException>(() => DataCipher.Decrypt(cut, "password", out length));
        }

        [Test]
        public void MissingArgumentsAreNullReferences()
        {
            int length;
            Assert.Throws<NullReferenceException>(() => DataCipher.Encrypt(null, "p"));
            Assert.Throws<NullReferenceException>(() => DataCipher.Encrypt(new byte[1], null));
            Assert.Throws<NullReferenceException>(() => DataCipher.Decrypt(null, "p", out length));
            Assert.Throws<NullReferenceException>(() => DataCipher.Decrypt(new byte[16], null, out length));
        }
    }
}
