using System;
using System.Security.Cryptography;
using System.Text;

// Enciphers whole buffers under a text password: AES-256 in CBC mode with PKCS#7 padding, key and
// vector taken from one 48-byte stream of the extended PBKDF1 (SHA-1, 100 iterations), salted with
// the password's length in decimal. Files written by earlier releases depend on every detail.
public class DataCipher
{
    const int Iterations = 100;
    const int KeyLength = 32;
    const int VectorLength = 16;
    const int BlockLength = 16;

    public DataCipher() {}

    public static byte[] Encrypt(byte[] data, string password)
    {
        if (data == null)
            throw new NullReferenceException();
        using (Aes aes = CreateCipher(password)) using (
            ICryptoTransform encryptor = aes.CreateEncryptor()) return encryptor.TransformFinalBlock(data, 0,
                                                                                                     data.Length);
    }

    // The result is as long as data; its first length bytes are the plaintext, the rest zero.
    // Every block is deciphered in one pass, so no partial read can cut the plaintext short.
    public static byte[] Decrypt(byte[] data, string password, out int length)
    {
        if (data == null)
            throw new NullReferenceException();
        byte[] result = new byte[data.Length];
        length = 0;
        using (Aes aes = CreateCipher(password))
        {
            if (data.Length == 0)
                return result;
            if (data.Length % BlockLength != 0)
                throw new CryptographicException("The ciphertext is not a whole number of blocks");
            using (ICryptoTransform decryptor = aes.CreateDecryptor())
            {
                byte[] plain = decryptor.TransformFinalBlock(data, 0, data.Length);
                Buffer.BlockCopy(plain, 0, result, 0, plain.Length);
                length = plain.Length;
            }
        }
        return result;
    }

    static Aes CreateCipher(string password)
    {
        byte[] stream = DeriveStream(password, KeyLength + VectorLength);
        byte[] key = new byte[KeyLength];
        byte[] vector = new byte[VectorLength];
        Buffer.BlockCopy(stream, 0, key, 0, KeyLength);
        Buffer.BlockCopy(stream, KeyLength, vector, 0, VectorLength);
        Aes aes = Aes.Create();
        aes.Mode = CipherMode.CBC;
        aes.Padding = PaddingMode.PKCS7;
        aes.KeySize = KeyLength * 8;
        aes.Key = key;
        aes.IV = vector;
        return aes;
    }

    // Block 0 is H(B), the plain PBKDF1 result; block k is H(decimal k, B), B being the 99th
    // SHA-1 iterate of the password's UTF-8 bytes followed by the salt.
    internal static byte[] DeriveStream(string password, int count)
    {
        if (password == null)
            throw new NullReferenceException();
        byte[] passwordBytes = new UTF8Encoding(false).GetBytes(password);
        byte[] salt =
            Encoding.ASCII.GetBytes(password.Length.ToString(System.Globalization.CultureInfo.InvariantCulture));
        using (SHA1 sha = SHA1.Create())
        {
            byte[] seed = new byte[passwordBytes.Length + salt.Length];
            Buffer.BlockCopy(passwordBytes, 0, seed, 0, passwordBytes.Length);
            Buffer.BlockCopy(salt, 0, seed, passwordBytes.Length, salt.Length);
            byte[] b = sha.ComputeHash(seed);
            for (int i = 1; i < Iterations - 1; i++)
                b = sha.ComputeHash(b);

            byte[] result = new byte[count];
            int filled = 0;
            for (int block = 0; filled < count; block++)
            {
                byte[] input = b;
                if (block > 0)
                {
                    byte[] prefix =
                        Encoding.ASCII.GetBytes(block.ToString(System.Globalization.CultureInfo.InvariantCulture));
                    input = new byte[prefix.Length + b.Length];
                    Buffer.BlockCopy(prefix, 0, input, 0, prefix.Length);
                    Buffer.BlockCopy(b, 0, input, prefix.Length, b.Length);
                }
                byte[] digest = sha.ComputeHash(input);
                int take = Math.Min(digest.Length, count - filled);
                Buffer.BlockCopy(digest, 0, result, filled, take);
                filled += take;
            }
            return result;
        }
    }
}
