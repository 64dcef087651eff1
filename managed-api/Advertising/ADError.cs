namespace VarurIzorov
{
    // An advertising view's last failure, filled by the engine.
    public sealed class ADError
    {
#pragma warning disable 649 // written by the engine
        string m_Description;
        string m_Reason;
        ADErrorCode m_Code;
#pragma warning restore 649

        public ADError() {}

        public ADErrorCode code
        {
            get {
                return m_Code;
            }
        }

        public string description
        {
            get {
                return m_Description;
            }
        }

        public string reason
        {
            get {
                return m_Reason;
            }
        }
    }
}
