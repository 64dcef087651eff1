using VarurIzorov;

// A panel shown over a screen under the modal blocker that the back key closes as a tap beside it
// does, so that the back key leaves the panel and not the screen beneath.
public interface IBackClosable
{
    void CloseByBack();
}
